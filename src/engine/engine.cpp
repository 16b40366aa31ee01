// The engine's frame: platform input, the world's frame, presenting the picture.
#include "engine/engine.hpp"

namespace glacimo {

Engine::Engine(Platform* platform, const Assets* assets)
    : platform_(platform), assets_(assets), world_(this), canvas_(kViewWidth, kViewHeight) {
  world_.view.width = kViewWidth;
  world_.view.height = kViewHeight;
  if (platform_ != nullptr) {
    random_.set_seed(platform_->clock_seed());
    platform_->attach_mixer(mixer_);
  }
}

Engine::~Engine() = default;

bool Engine::step() {
  if (world_.game_ended()) return false;
  // A refused poll ends the game here, before any update, so the canvas keeps the last picture and
  // nothing more is presented.
  if (platform_ != nullptr && !platform_->poll(input_)) {
    world_.end_game();
    return false;
  }
  update(true);
  if (platform_ != nullptr) platform_->present(canvas_.frame());
  return !world_.game_ended();
}

void Engine::step_world(bool draw) { update(draw); }

void Engine::update(bool draw) {
  const int n = updates_per_frame();
  for (int i = 0; i < n; ++i) {
    // The first update runs even on an ended game. If the game ends during a fast-forward, say in
    // update 2 of 4, the drawing update is never reached and the canvas keeps its earlier picture.
    if (i > 0 && world_.game_ended()) break;
    begin_frame();
    world_.step(draw && i == n - 1 ? &canvas_ : nullptr);
    end_frame();
  }
}

}  // namespace glacimo
