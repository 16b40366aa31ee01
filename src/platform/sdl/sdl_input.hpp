// SDL's input events as the game's keys and touch points: the keyboard, the mouse as touch
// point 0, fingers on a touch screen, and game controllers that come and go while it runs.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include "platform/desktop/input_tracker.hpp"
#include "platform/desktop/letterbox.hpp"

namespace glacimo {

// The game key a keyboard key or a controller button stands for, if any.
std::optional<Key> key_for_keycode(SDL_Keycode code);
std::optional<Key> key_for_button(SDL_GameControllerButton button);

class SdlInput {
 public:
  // Controllers open at once; one more is ignored until another is unplugged.
  static constexpr int kMaxControllers = 7;

  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Where the picture is, to turn pointer positions into view pixels: the letterbox in
  // drawable pixels and the window's size in SDL's window units (they differ on high-DPI
  // screens).
  void set_geometry(const Letterbox& box, int window_w, int window_h, int drawable_w,
                    int drawable_h);

  // Takes one event; false if it is not an input event.
  bool handle(const SDL_Event& e);
  // The window lost focus: everything held lets go, as its releases may never arrive.
  void release_all();
  void emit(InputState& in);

  int controllers() const;

 private:
  struct Controller {
    SDL_GameController* pad = nullptr;
    SDL_JoystickID id = -1;
    double stick_x = 0, stick_y = 0;
    StickKeys stick;
  };
  void add_controller(int device_index);
  void remove_controller(SDL_JoystickID id);
  Controller* find(SDL_JoystickID id);
  void set_stick(int slot, Controller& c);
  double view_x(double drawable_x) const { return box_.view_x(drawable_x); }
  double view_y(double drawable_y) const { return box_.view_y(drawable_y); }

  KeyTracker keys_;
  TouchTracker touches_;
  double wheel_ = 0;  // notches turned since the last frame
  std::array<Controller, kMaxControllers> pads_{};
  Letterbox box_ = fit_letterbox(180, 320, 180, 320);
  double mouse_sx_ = 1, mouse_sy_ = 1;  // window units to drawable pixels
  int drawable_w_ = 180, drawable_h_ = 320;
};

}  // namespace glacimo
