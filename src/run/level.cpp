#include "run/level.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/buttons.hpp"
#include "frame/control.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "frame/kinds_to_come.hpp"
#include "frame/pause.hpp"
#include "frame/sound.hpp"
#include "frame/text.hpp"
#include "run/camera.hpp"
#include "run/controls_demo.hpp"
#include "run/gameover.hpp"
#include "run/milestone.hpp"
#include "run/replay.hpp"
#include "world/art.hpp"
#include "world/enemy.hpp"
#include "world/entity.hpp"
#include "world/flying_enemies.hpp"
#include "world/ground_enemies.hpp"
#include "world/penguin/player.hpp"
#include "world/powerups.hpp"
#include "world/scenery.hpp"
#include "world/screenshot.hpp"

namespace glacimo {

namespace {

// --- Creation values ----------------------------------------------------------------------

constexpr double kSweepMargin = 16;  // swept once this far above the view, beyond its height
constexpr double kMetre = 16;        // px of descent
constexpr double kMarkerScale = 16;  // px per metre of the depth markers
constexpr double kScoreY = 8;        // below the view's top edge
constexpr double kDepthX = 8;
// The currency icon keeps this far in from the view's right edge, and the count this far clear
// of the icon's left edge, whatever the icon's size and origin.
constexpr double kIconRight = 4, kIconGap = 2;
constexpr Color kCoinsColour{255, 255, 0};
constexpr double kArrowFade = 100;  // px below the view at which an enemy's arrow vanishes
constexpr int kArrowDown = 1;       // frame of the warning arrow
constexpr double kCloudRowStep = 32, kCloudSpread = 64;
constexpr double kMoonStartY = -10000;
constexpr double kControlsY = -128;
constexpr double kPauseButtonAt = -100;

int episode_index(int lvl) { return std::clamp(lvl, 0, 4); }

// A whole number as text into a buffer of the caller's; no allocation.
std::string_view whole(char (&buf)[24], double v, const char* suffix = "") {
  auto [end, ec] = std::to_chars(buf, buf + 16, std::llround(v));
  if (ec != std::errc()) end = buf;
  while (*suffix != '\0' && end < buf + sizeof buf) *end++ = *suffix++;
  return {buf, size_t(end - buf)};
}

}  // namespace

objLevel* find_level(const Entity& any) { return any.world().first_alive<objLevel>(); }

void objLevel::hold_camera(double lock_y, int frames) {
  if (objCamera* camera = world().first<objCamera>()) {
    camera->lock = 1;
    camera->lock_y = lock_y;
    camera->set_timer(0, frames);
  }
}

void objLevel::follow_penguin() {
  if (objCamera* camera = world().first<objCamera>()) camera->lock += 1;
}

void objLevel::release_camera() {
  if (objCamera* camera = world().first<objCamera>()) camera->lock -= 1;
}

void objLevel::set_follow_distance(double lock_y) {
  if (objCamera* camera = world().first<objCamera>()) camera->lock_y = lock_y;
}

void objLevel::book_run() { world().create<objGameover>(); }

Game& objLevel::game() const { return glacimo::game(*this); }

// --- Creation -----------------------------------------------------------------------------

void objLevel::on_create() {
  if (world().first<objLevel>() != this) {
    removed_ = true;
    destroy();
    return;
  }
  Game& g = game();
  GlobalState& s = g.state;
  // The shaft's stream: a daily run and a replay set it; every run keeps where it began, so the
  // same start and the same input lay out and play the same run again.
  if (g.next_run.kind != RunKind::Plain) g.random().set_state(g.next_run.start);
  g.run_kind = g.next_run.kind;
  g.run_start = g.random().state();
  g.next_run = {};
  if (g.hooks.run_begins != nullptr) g.hooks.run_begins(g);
  world().make_room_for_run();
  make_screenshot_room(g);
  init_generator();
  set_timer(0, kFramesPerSecond);
  s.newbestscore = false;
  lvl = s.lvl;
  // The run statistics, the form flags and the start all begin at 0 with the entity.
  const Episode& e = episode(lvl);
  sprite = find_picture(*this, e.currency_icon);
  image_speed = 0;
  depth = kDepth;
  if (const SoundBuffer* m = find_music(*this, e.music))
    s.music = play_music(g, *m);
  else
    s.music = {};
  apply_run_variations();

  arrow_ = find_picture(*this, "spr_enemy_arrow");
}

void objLevel::on_screen_start() {
  if (removed_) return;
  World& w = world();
  GlobalState& s = game().state;
  const View& v = w.view;
  if (auto* control = w.first<objControl>()) control->applyBackdrop();
  const bool run_screen = w.screen() == kRunScreen;

  if (run_screen) {
    objPlayer* player = nullptr;
    if (lvl == 2) {
      // The castle run starts in a doorway on the first row, still to be laid.
      player = &w.create<objPlayer>(v.width / 2, next - 1);
      w.create<objDoor>(v.width / 2, next - 1);
    } else {
      player = &w.create<objPlayer>(v.width / 2, v.height / 2);
    }
    if (start_x == 0 && start_y == 0) {
      start_x = player->x;
      start_y = player->y;
    }

    // How to steer, shown a few seconds into the run until the penguin passes the first row.
    w.create<objControls>(v.width / 2, kControlsY);
    if (s.bestdistance > 0) {
      auto& m = w.create<objMilestone>(0, start_y + s.bestdistance * kMarkerScale);
      m.text = "best distance";
    }
    if (s.lastdistance > 0 && s.lastdistance != s.bestdistance) {
      auto& m = w.create<objMilestone>(0, start_y + s.lastdistance * kMarkerScale);
      m.text = "last go";
    }
  }
  // The pause button places itself.
  w.create<objPauseButton>(kPauseButtonAt, kPauseButtonAt);
  if (run_screen) set_pacing_counters();
  create_clouds_above_first_row();
}

void objLevel::set_pacing_counters() {
  const GlobalState& s = game().state;
  Random& r = game().random();
  starready = freezeready = bubbleready = magnetready = bombready = slowmoready = plasmaready =
      doublesoulsready = bigrubyready = 0;
  int entries[] = {20, 40, 60, 80};
  int left = 4;
  auto draw = [&] {
    const int i = int(r.irandom(left - 1));
    const int v = entries[i];
    std::copy(entries + i + 1, entries + left, entries + i);
    --left;
    return v;
  };
  const size_t e = size_t(episode_index(lvl));
  for (const PowerUp& p : kPowerUps) {
    if (!p.drawn_at_start[e]) continue;
    const int entry = draw();
    this->*p.counter = (p.fixed_start[e] != 0 ? p.fixed_start[e] : entry) - s.*p.frequency;
  }
}

void objLevel::create_clouds_above_first_row() {
  if (lvl != 1 && lvl != 3) return;
  World& w = world();
  Random& r = game().random();
  const double width = w.view.width;
  for (double cy = 0; cy < next; cy += kCloudRowStep) {
    const int n = r.choose({0, 0, 1, 2});
    for (int i = 0; i < n; ++i) {
      const double cx = double(r.irandom(std::llround(width)));
      auto& c = w.create<objCloud>(cx, cy + double(r.irandom(std::llround(kCloudSpread))));
      if (lvl == 3) {
        c.image_blend = kInk;
        c.image_alpha /= 3;
      }
    }
  }
  if (lvl == 3) w.create<objMoon>(width / 2, kMoonStartY);
}

// --- Each second, each frame ------------------------------------------------------------------

void objLevel::on_timer(int n) {
  if (n != 0) return;
  set_timer(0, kFramesPerSecond);
  sweep();
  if (points > 0) time += 1;
}

void objLevel::sweep() {
  const double top = world().view.top();
  world().each<objEntity>([&](objEntity& e) {
    if (e.is<objSlime>()) slimesoutrun += 1;
    // The shape's height where the game gives one, so that the art never changes the run.
    const Sprite* shape = e.mask != nullptr ? e.mask : e.sprite;
    const double height = shape != nullptr ? shape->height : 0;
    if (e.y + height < top - kSweepMargin) {
      // Exactly a crab or a bat, not the kinds derived from them.
      const KindInfo* k = &e.kind();
      if (killdistance == 0 && (k == &objCrab::static_kind() || k == &objBat::static_kind()))
        killdistance = distance;
      e.destroy();
    }
  });
}

void objLevel::on_end_step() {
  const View& v = world().view;
  if (v.top() + v.height + 128 > next) lay_row();
  if (world().screen() != kRunScreen) return;
  const objPlayer* player = world().first<objPlayer>();
  if (player == nullptr) return;
  distance = std::max(distance, std::round((player->y - player->ystart) / kMetre));
  follow_depth();
  if (objCamera* camera = world().first<objCamera>()) {
    if (camera->spd == 1 && distance > 500)
      camera->spd = 1.25;
    else if (camera->spd == 1.25 && distance > 1000)
      camera->spd = 1.5;
  }
}

// --- Screen end, game end -------------------------------------------------------------------

void objLevel::on_screen_end() {
  objRun::on_screen_end();
  if (lvl != 3) return;
  if (auto* control = world().first<objControl>()) control->back_x = world().backdrop.layers[0].x;
}

void objLevel::on_game_end() {
  // A run that already ended was booked when it ended; a paused run is booked as well.
  if (world().first_alive<objGameover>() == nullptr) world().create<objGameover>();
}

// --- The score display ------------------------------------------------------------------------

void objLevel::on_draw(Canvas& canvas) {
  const GlobalState& s = game().state;
  const View& v = world().view;
  const double ty = v.top() + kScoreY;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  char buf[24];

  canvas.set_font(s.titleFont);
  canvas.set_colour(kWhite);
  canvas.draw_text(v.width / 2, ty, whole(buf, points));

  canvas.set_font(s.buttonFont);
  canvas.set_halign(HAlign::Left);
  draw_text_outlined(canvas, kDepthX, ty, whole(buf, distance, "m"), kBlack, kWhite);
  // The icon at the right edge, centred on the score line, and the count left of it, aligned
  // on its last column: the outline reaches one pixel right of the glyphs.
  const double icon_left = v.width - kIconRight - (sprite != nullptr ? sprite->width : 0);
  const double count_last = (sprite != nullptr ? icon_left - kIconGap : icon_left) - 1;
  canvas.set_halign(HAlign::Right);
  draw_text_outlined(canvas, count_last, ty, whole(buf, coins), kBlack, kCoinsColour);
  if (sprite != nullptr)
    canvas.draw_sprite(*sprite, icon_left + sprite->origin_x,
                       std::round(ty - sprite->height / 2.0) + sprite->origin_y);
  canvas.set_halign(HAlign::Center);
  canvas.set_font(previous);
  draw_replay_mark(game(), canvas, v.left(), ty);

  if (arrow_ != nullptr) {
    world().each<objEnemy>([&](objEnemy& e) {
      if (e.y - 16 <= v.bottom()) return;
      const double alpha = 1 - (e.y - v.bottom()) / kArrowFade;
      if (alpha <= 0) return;
      SpriteStyle style;
      style.alpha = alpha;
      style.frame = kArrowDown;
      canvas.draw_sprite(*arrow_, std::round(e.x), v.bottom(), style);
    });
  }
}

}  // namespace glacimo
