// The game speed, the assisted marks and the softened flashes.
#include "frame/assist.hpp"

#include <algorithm>

#include "frame/game.hpp"
#include "frame/options_file.hpp"
#include "frame/pause.hpp"

namespace glacimo {

bool is_game_speed(int percent) {
  return std::find(kGameSpeeds.begin(), kGameSpeeds.end(), percent) != kGameSpeeds.end();
}

int steps_per_second_at(int percent) {
  if (!is_game_speed(percent)) percent = 100;
  return (kFramesPerSecond * percent + 50) / 100;
}

int Game::steps_per_second() const {
  // Menus keep their full pace: only the shaft is slowed for the player.
  return world().screen() == kRunScreen ? steps_per_second_at(options.game_speed)
                                        : kFramesPerSecond;
}

void book_assisted_run(Game& game) {
  const int lvl = game.state.lvl;
  if (lvl < 1 || lvl > 4 || game.run_kind == RunKind::Replay) return;
  const bool assisted = game.options.game_speed < 100;
  AssistRecord& r = game.assist;
  const auto e = static_cast<std::size_t>(lvl);
  bool changed = false;
  if (assisted) {
    r.assisted_runs[e] += 1;
    changed = true;
  }
  if (game.state.newbestscore && r.best_assisted[e] != assisted) {
    r.best_assisted[e] = assisted;
    changed = true;
  }
  if (changed) save_options(game);
}

double soft_flash_alpha(Game& game, double strongest) {
  SoftFlashes& f = game.soft_flashes;
  const std::uint64_t now = game.world().frame() + 1;
  if (f.drawn_frame == now) return 0;         // this frame's veil is drawn already
  if (f.drawn_frame + 1 != now) f.shown = 0;  // no flash last frame: start from nothing
  f.drawn_frame = now;
  const double target = kSoftFlashStrength * std::clamp(strongest, 0.0, 1.0);
  if (target <= f.shown) {
    f.shown = target;  // fading follows the flash itself, which is gentle already
    return f.shown;
  }
  const bool rising = f.rise_frame != 0 && now - f.rise_frame < kSoftFlashRiseFrames;
  const bool may_rise_again = f.rise_frame == 0 || now - f.rise_frame >= kSoftFlashGapFrames;
  if (!rising && !may_rise_again) return f.shown;  // too soon after the last rise: it holds
  if (!rising) f.rise_frame = now;
  f.shown = std::min(target, f.shown + kSoftFlashStrength / kSoftFlashRiseFrames);
  return f.shown;
}

}  // namespace glacimo
