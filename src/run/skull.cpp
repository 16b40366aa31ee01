#include "run/skull.hpp"

#include <algorithm>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/easing.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "objectives/objective.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "world/art.hpp"
#include "world/screenshot.hpp"

namespace glacimo {

namespace {
constexpr double kStartScale = 40, kRestScale = 3;
constexpr double kGone = 0.05;  // the scale below which the skull has shrunk away
constexpr double kWhiteRise = 0.025;
constexpr int kRestAt = kFramesPerSecond;            // frames after creation
constexpr int kShrinkAt = kFramesPerSecond * 5 / 2;  // frames after creation

// Where a run leads: the first of these whose condition holds and whose screen exists; the
// menu otherwise.
struct NextScreen {
  const char* screen;
  bool GlobalState::*condition;
  bool remove_objectives;
};
constexpr NextScreen kAfterRun[] = {
    {"newtopscore", &GlobalState::newbestscore, false},
    {"levelselect", &GlobalState::newlevel, true},
};
}  // namespace

void objSkull::on_create() {
  const Game& g = game(*this);
  const View& v = world().view;
  depth = kDepth;
  sprite = picture(*this, Pic::Skull);
  image_speed = 0;
  scale = target_scale = kStartScale;
  size = sprite->width / 2.0;
  alpha = -3;
  colour = episode(g.state.lvl).closing;
  k = 0.15;
  x = v.x + v.width / 2;
  y = v.y + v.height / 2;
  set_timer(0, kRestAt);
  set_timer(1, kShrinkAt);
}

void objSkull::on_timer(int n) {
  if (n == 0) {
    target_scale = kRestScale;
    play_effect(game(*this), find_sound(*this, "snd_skull"));
  } else if (n == 1) {
    target_scale = 0;
  }
}

void objSkull::on_step() {
  if (alpha < 1) alpha += kWhiteRise;
  scale = smooth_move(scale, target_scale, k);
  if (scale >= kGone || left_) return;
  left_ = true;
  Game& g = game(*this);
  GlobalState& s = g.state;
  // A replay saves nothing and leads back to the statistics it was watched from.
  if (g.run_kind == RunKind::Replay) {
    world().goto_screen("statistics");
    return;
  }
  if (g.has_platform()) {
    Storage& storage = g.platform().storage();
    const SaveBatch batch(storage);  // the closing frame does not wait for the disk
    save_objectives(s, storage, g.random(), stored_objective_slots(g));
    save_data(s, storage, g.random());
    save_stats(s, storage, g.random());
    save_settings(s, storage, g.random());
  }
  save_screenshot(g);
  World& w = world();
  for (const NextScreen& next : kAfterRun) {
    if (!(s.*next.condition) || w.find_screen(next.screen) == nullptr) continue;
    if (next.remove_objectives) w.each<objObjective>([](objObjective& o) { o.destroy(); });
    w.goto_screen(next.screen);
    return;
  }
  w.goto_screen("menu");
}

void objSkull::on_draw(Canvas& canvas) {
  const View& v = world().view;
  const double l = v.left(), t = v.top(), r = v.right() - 1, b = v.bottom() - 1;
  if (alpha > 0) canvas.draw_rect(l, t, r, b, kWhite, std::min(alpha, 1.0));
  if (sprite != nullptr) {
    SpriteStyle style;
    style.xscale = style.yscale = scale;
    style.tint = colour;
    canvas.draw_sprite(*sprite, x, y, style);
  }
  // The cover round the square the skull leaves open.
  const double s = size * scale;
  auto cover = [&](double x1, double y1, double x2, double y2) {
    if (x1 <= x2 && y1 <= y2) canvas.draw_rect(x1, y1, x2, y2, colour, 1);
  };
  cover(l, t, std::min(r, x - s), b);
  cover(std::max(l, x + s), t, r, b);
  cover(x - s, t, x + s, std::min(b, y - s - 1));
  cover(x - s, std::max(t, y + s), x + s, b);
}

}  // namespace glacimo
