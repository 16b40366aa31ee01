// The desktop's input devices: keyboard and controller tables, pointer positions through the
// letterbox, and controllers plugged in and out while the game runs.
#include "platform/sdl/sdl_input.hpp"

#include <algorithm>

namespace glacimo {

namespace {

// Each physical input is its own source, so two inputs standing for one key both have to
// let go: source = device * 16 + input, device 0 the keyboard, 1.. the controllers.
constexpr int kInputsPerDevice = 16;
// The stick takes the last input of its device: the controller in slot 0 is device 1, so its
// sources run from 16 to 31 and its stick is 31.
constexpr int kStickInput = 15;  // controller buttons are 0..14
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT < kStickInput);
static_assert((SdlInput::kMaxControllers + 1) * kInputsPerDevice <= KeyTracker::kMaxSources);

struct KeyboardBinding {
  SDL_Keycode code;
  Key key;
};
// A row's index is also that key's source number, as the keyboard is device 0. Return is source 5
// and keypad Enter source 6, both for Key::Enter.
constexpr KeyboardBinding kKeyboard[] = {
    {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},      {SDLK_SPACE, Key::Space},    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Back}, {SDLK_ESCAPE, Key::Back},
    {SDLK_1, Key::Digit1},       {SDLK_2, Key::Digit2},       {SDLK_3, Key::Digit3},
    {SDLK_4, Key::Digit4},
};
static_assert(std::size(kKeyboard) <= kInputsPerDevice);

struct ButtonBinding {
  SDL_GameControllerButton button;
  Key key;
};
constexpr ButtonBinding kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::Space},        {SDL_CONTROLLER_BUTTON_START, Key::Enter},
    {SDL_CONTROLLER_BUTTON_B, Key::Back},         {SDL_CONTROLLER_BUTTON_BACK, Key::Back},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
};

// The mouse's pointer id; fingers use SDL's finger ids, which never reach this.
constexpr std::uint64_t kMousePointer = ~std::uint64_t(0);

int keyboard_input(SDL_Keycode code) {
  for (size_t i = 0; i < std::size(kKeyboard); ++i)
    if (kKeyboard[i].code == code) return int(i);
  return -1;
}

std::uint64_t finger_pointer(const SDL_TouchFingerEvent& f) {
  // Finger ids are only unique per touch device.
  return (std::uint64_t(f.touchId) << 32) ^ std::uint64_t(f.fingerId);
}

// The negative end reaches -32768, which divides to slightly below -1, so the clamp is needed.
double axis_value(Sint16 v) { return std::clamp(v / 32767.0, -1.0, 1.0); }

}  // namespace

std::optional<Key> key_for_keycode(SDL_Keycode code) {
  const int i = keyboard_input(code);
  if (i < 0) return std::nullopt;
  return kKeyboard[i].key;
}

std::optional<Key> key_for_button(SDL_GameControllerButton button) {
  for (const ButtonBinding& b : kButtons)
    if (b.button == button) return b.key;
  return std::nullopt;
}

SdlInput::~SdlInput() {
  for (Controller& c : pads_)
    if (c.pad != nullptr) SDL_GameControllerClose(c.pad);
}

// Mouse events come in window units, while the letterbox works in drawable pixels. An 800 wide
// window with a 1600 wide drawable gives a factor of 2, so a click at x 100 becomes 200. A window
// of size zero falls back to 1 rather than dividing by zero.
void SdlInput::set_geometry(const Letterbox& box, int window_w, int window_h, int drawable_w,
                            int drawable_h) {
  box_ = box;
  drawable_w_ = drawable_w;
  drawable_h_ = drawable_h;
  mouse_sx_ = window_w > 0 ? double(drawable_w) / window_w : 1;
  mouse_sy_ = window_h > 0 ? double(drawable_h) / window_h : 1;
}

int SdlInput::controllers() const {
  return int(std::count_if(pads_.begin(), pads_.end(),
                           [](const Controller& c) { return c.pad != nullptr; }));
}

SdlInput::Controller* SdlInput::find(SDL_JoystickID id) {
  for (Controller& c : pads_)
    if (c.pad != nullptr && c.id == id) return &c;
  return nullptr;
}

void SdlInput::add_controller(int device_index) {
  if (!SDL_IsGameController(device_index)) return;
  // SDL reports controllers present at start-up as added too; one already open stays as is.
  if (find(SDL_JoystickGetDeviceInstanceID(device_index)) != nullptr) return;
  // The first free slot is taken, and its position fixes the controller's source numbers for as
  // long as it stays open. With every slot in use the new controller is ignored.
  auto slot = std::find_if(pads_.begin(), pads_.end(),
                           [](const Controller& c) { return c.pad == nullptr; });
  if (slot == pads_.end()) return;
  SDL_GameController* pad = SDL_GameControllerOpen(device_index);
  // The slot is written only after a successful open, so a failure leaves it free.
  if (pad == nullptr) return;
  *slot = Controller{};
  slot->pad = pad;
  slot->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void SdlInput::remove_controller(SDL_JoystickID id) {
  Controller* c = find(id);
  if (c == nullptr) return;
  const int device = 1 + int(c - pads_.data());
  // An unplugged controller can't be relied on to report its buttons going up, so all its sources
  // are released here, or a held key could stay down. Slot 1 is device 2, sources 32 to 47.
  for (int i = 0; i < kInputsPerDevice; ++i) keys_.release_source(device * kInputsPerDevice + i);
  SDL_GameControllerClose(c->pad);
  *c = Controller{};
}

// Turns the stored stick position into direction keys. The previous result goes into stick_keys,
// so c.stick must be replaced only after that call. All four directions are reported under one
// source each time, held or not, which is how a stick moving back lets go of its key.
void SdlInput::set_stick(int slot, Controller& c) {
  const StickKeys now = stick_keys(c.stick_x, c.stick_y, c.stick);
  const int source = (1 + slot) * kInputsPerDevice + kStickInput;
  keys_.set(Key::Left, source, now.left);
  keys_.set(Key::Right, source, now.right);
  keys_.set(Key::Up, source, now.up);
  keys_.set(Key::Down, source, now.down);
  c.stick = now;
}

// Returns true for every event type dealt with here, even when the particular event is ignored,
// and false only for other types.
bool SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat sends further key-down events for a key that is already held; they carry no
      // change.
      if (e.key.repeat != 0) return true;
      const int i = keyboard_input(e.key.keysym.sym);
      if (i >= 0) keys_.set(kKeyboard[i].key, i, e.type == SDL_KEYDOWN);
      return true;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events of their own; SDL's copies as mouse clicks are skipped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const double x = e.button.x * mouse_sx_, y = e.button.y * mouse_sy_;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        touches_.down(kMousePointer, view_x(x), view_y(y));
      } else {
        touches_.up(kMousePointer, view_x(x), view_y(y));
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        touches_.move(kMousePointer, view_x(e.motion.x * mouse_sx_),
                      view_y(e.motion.y * mouse_sy_));
      return true;

    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // Natural scrolling reports the wheel the other way round; the list follows the fingers.
      wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      return true;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // the mouse, reported above
      const std::uint64_t id = finger_pointer(e.tfinger);
      // Finger positions are 0..1 across the window.
      const double x = e.tfinger.x * drawable_w_, y = e.tfinger.y * drawable_h_;
      if (e.type == SDL_FINGERDOWN) {
        touches_.down(id, view_x(x), view_y(y));
      } else if (e.type == SDL_FINGERMOTION) {
        touches_.move(id, view_x(x), view_y(y));
      } else {
        touches_.up(id, view_x(x), view_y(y));
      }
      return true;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // For an added controller, which is a device index; for a removed one, and in button and
      // axis events, it is the instance id that find() compares.
      add_controller(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      remove_controller(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Controller* c = find(e.cbutton.which);
      const auto key = key_for_button(SDL_GameControllerButton(e.cbutton.button));
      // A button numbered 15 or more would run into the stick's source or the next device's range.
      if (c == nullptr || !key || e.cbutton.button >= kStickInput) return true;
      // Button 3 of the controller in slot 1 gives 2 * 16 + 3 = 35.
      const int source = (1 + int(c - pads_.data())) * kInputsPerDevice + e.cbutton.button;
      keys_.set(*key, source, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Controller* c = find(e.caxis.which);
      if (c == nullptr) return true;
      // Each event carries one axis, so the other keeps its last value and set_stick always works
      // from both.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        c->stick_x = axis_value(e.caxis.value);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        c->stick_y = axis_value(e.caxis.value);
      } else {
        return true;
      }
      set_stick(int(c - pads_.data()), *c);
      return true;
    }
    default:
      return false;
  }
}

// Lets go of everything held while the controllers stay open. The stick state is cleared along
// with the sources, so that the next axis event starts from a centred stick instead of the old
// directions.
void SdlInput::release_all() {
  for (int s = 0; s < KeyTracker::kMaxSources; ++s) keys_.release_source(s);
  for (Controller& c : pads_) {
    c.stick_x = c.stick_y = 0;
    c.stick = {};
  }
  touches_.release_all();
}

void SdlInput::emit(InputState& in) {
  keys_.emit(in);
  touches_.emit(in);
  in.tilt = 0;
  in.wheel = wheel_;
  // Wheel events add up between calls, so clearing the sum reports each notch once: turns of 1 and
  // 2 before a call give 3, and the next call gives 0 if nothing more came.
  wheel_ = 0;
}

}  // namespace glacimo
