// The end of the penguin: whatever removes it (a hit, a falling icicle, being carried above the
// view, the sweep, the quit button) ends the run here.
#include "engine/world.hpp"
#include "frame/buttons.hpp"
#include "frame/game.hpp"
#include "world/art.hpp"
#include "world/bodies.hpp"
#include "world/effects.hpp"
#include "world/enemy.hpp"
#include "world/penguin/hits.hpp"
#include "world/penguin/player.hpp"
#include "world/run.hpp"
#include "world/screenshot.hpp"
#include "world/shields.hpp"

namespace glacimo {

namespace {
constexpr double kBodyMiddle = 8;  // the body turns about its middle, this far above the feet

}  // namespace

void objPlayer::on_destroy() {
  Game& gm = game();
  World& w = world();
  objRun* lv = run();
  const Entity* killed_by = w.resolve(killer);
  const bool above_view = !(y > w.view.top());
  if (lv != nullptr) {
    lv->killer_kind = killed_by != nullptr ? &killed_by->kind() : fatal_kind;
    lv->lost_above_view = above_view;
  }

  // The screenshot of the run, while the penguin is still in the picture and before the run
  // is booked (its name counts the games before this one).
  // A replay takes none (taking one clears the old pictures) but draws as its run did.
  if (lv != nullptr && gm.run_kind == RunKind::Replay)
    gm.random().irandom(100);
  else if (lv != nullptr)
    take_screenshot(gm, x, y);

  // Its companions and the pause button go with it.
  auto remove = [](Entity& e) { e.destroy(); };
  w.each<objMagnetEffect>(remove);
  w.each<objShield>(remove);
  w.each<objPauseButton>(remove);

  // The music and the wind stop; the death sounds.
  gm.mixer().stop(gm.state.music);
  gm.state.music = {};
  gm.mixer().stop(wind);
  play_effect(gm, snd_death_);

  // A penguin lost above the view leaves no body and counts no death.
  if (!above_view) {
    if (lv != nullptr) lv->deaths += 1;
    leave_body();
  }

  // The run is booked.
  if (lv != nullptr) lv->book_run();

  // Time runs again.
  w.each<objStopTimeEffect>(remove);
}

void objPlayer::leave_body() {
  World& w = world();
  Entity* killed_by = w.resolve(killer);
  // The body tumbles about its middle.
  auto& body = make_body(*this, body_side(*this, killed_by, game().random()), kBodyMiddle);
  const objRun* lv = run();
  if (lv != nullptr && (lv->demon || lv->skeleton)) {
    // The demon and the skeleton fall as they are, in their own picture and frame.
    body.sprite = sprite;
    body.image_index = image_index;
  } else {
    body.sprite = picture(*this, Pic::PenguinDead);
    body.image_index = 0;
  }
  body.image_xscale = right;
  if (killed_by != nullptr && killed_by->is<objEnemy>())
    static_cast<objEnemy*>(killed_by)->mark_penguin_body(*this, body);
}

}  // namespace glacimo
