/*
 * Shifts the view at the end of each step, either easing toward a line above the penguin or
 * sinking steadily. Both modes go through move_view, so the background keeps pace. The first point
 * ends the opening: the episode then picks the mode, and objControls reads the cleared start flag.
 */
#include "run/camera.hpp"

#include <cmath>

#include "engine/world.hpp"
#include "frame/easing.hpp"
#include "frame/episodes.hpp"
#include "run/level.hpp"
#include "world/penguin/player.hpp"
#include "world/scenery.hpp"

namespace glacimo {

namespace {
constexpr double kBottomBand = 32;  // a penguin this close to the bottom edge is caught up with
constexpr double kFollow = 0.1;     // easing factor of follow mode
constexpr double kCatchUpBase = 1;
}  // namespace

void objCamera::on_create() {
  View& v = world().view;
  visible = false;
  lock = 1;
  lock_y = std::round(v.height * 2 / 3);
  spd = 1;
  start = true;
  v.y = -v.height + lock_y;  // a third of the view above the top of the shaft
}

void objCamera::on_timer(int n) {
  if (n == 0) lock = 0;
}

void objCamera::move_view(double dy) {
  if (dy == 0) return;
  world().view.y += dy;
  world().each<objBackgroundEntity>([dy](objBackgroundEntity& e) { e.y += dy / e.p; });
}

void objCamera::on_end_step() {
  World& w = world();
  const View& v = w.view;
  if (const objPlayer* player = w.first<objPlayer>()) {
    if (lock < 1) {
      // The steady sinking pauses here so that it doesn't add to the catch-up below. In the band,
      // a fall of 4 px moves the view 4 * 0.5 + 1 = 3 px; past the edge it moves the full 4.
      const bool falling_out = player->y > v.bottom() - kBottomBand && player->vspeed >= 1;
      if (!falling_out) move_view(spd);
      if (player->y > v.bottom())
        move_view(player->vspeed);
      else if (player->y > v.bottom() - kBottomBand)
        move_view(player->vspeed * 0.5 + kCatchUpBase);
    } else {
      move_view(smooth_move(v.top(), player->y - lock_y, kFollow) - v.top());
    }
  }

  if (start) {
    const objLevel* level = find_level(*this);
    if (level != nullptr && level->points > 0) {
      if (episode(level->lvl).follow_after_start) {
        lock = 1;
        lock_y = std::round(v.height / 2);
      } else {
        lock = 0;
      }
      start = false;
    }
  }
}

}  // namespace glacimo
