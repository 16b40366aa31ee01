// The engine: what every handler reaches through its entity. It owns the world, the renderer,
// the mixer and the random generator, and holds the platform and the assets. The game's own
// context (the global state) derives from it; tests build their own.
#pragma once

#include <cstdint>

#include "engine/assets/assets.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "platform/input.hpp"
#include "platform/platform.hpp"
#include "platform/stepped_game.hpp"

namespace glacimo {

inline constexpr int kViewWidth = 180;
inline constexpr int kViewHeight = 320;
inline constexpr int kFramesPerSecond = 60;

class Engine : public SteppedGame {
 public:
  // Either pointer may be null in tests that need no platform or no assets.
  Engine(Platform* platform, const Assets* assets);
  virtual ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() { return world_; }
  const World& world() const { return world_; }
  Canvas& canvas() { return canvas_; }
  Mixer& mixer() { return mixer_; }
  Random& random() { return random_; }
  const InputState& input() const { return input_; }
  InputState& input() override { return input_; }  // tests may script it directly
  Platform& platform() {
    assert(platform_ && "this engine runs without a platform");
    return *platform_;
  }
  bool has_platform() const { return platform_ != nullptr; }
  bool has_assets() const { return assets_ != nullptr; }
  const Assets& assets() const {
    assert(assets_ && "this engine runs without assets");
    return *assets_;
  }

  // One frame: input from the platform, the world's frame with drawing, the frame shown.
  // Returns false once the game has ended (the platform asked to close, or end_game ran).
  bool step();
  // One frame without the platform (tests script input() themselves); draws if asked.
  void step_world(bool draw = true);
  std::uint64_t frame() const { return world_.frame(); }

  // The desktop loop's view of the game.
  void step_frame() override { step_world(true); }
  const Image& frame_picture() const override { return canvas_.frame(); }
  bool game_ended() const override { return world_.game_ended(); }
  void end_game() override { world_.end_game(); }
  int steps_per_second() const override { return kFramesPerSecond; }

 protected:
  // At the start of every frame, with its input in and before the world's frame: for what the
  // game does with the input outside any entity.
  virtual void begin_frame() {}
  // After every update's world frame, before the picture is shown.
  virtual void end_frame() {}
  // Updates per shown frame (asked once per step, after the input is in): more than one
  // fast-forwards, and only the last update is drawn.
  virtual int updates_per_frame() { return 1; }

 private:
  void update(bool draw);  // the updates of one step, the last one drawn if asked
  Platform* platform_;
  const Assets* assets_;
  World world_;
  Canvas canvas_;
  Mixer mixer_;
  Random random_;
  InputState input_;
};

}  // namespace glacimo
