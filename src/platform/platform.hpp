// The machine the game runs on: one interface, a backend per kind of machine
// (platform/sdl for the desktop, platform/headless for tests and tools).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/audio_source.hpp"
#include "platform/input.hpp"
#include "platform/picture.hpp"
#include "platform/storage.hpp"

namespace glacimo {

// What became of a share: whether it went through, and for a backend without a share dialog
// of its own (the desktop) what the game tells the player; empty when there is nothing to say.
struct ShareResult {
  bool ok = false;
  std::string message;
};

struct DeviceInfo {
  bool mobile = false;  // Android, iOS or Tizen
  int month = 1;        // local calendar month, 1..12
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Called once at the start of every frame: fills in this frame's input. Returns false once
  // the application is to end (the window was closed).
  virtual bool poll(InputState& input) = 0;
  // Shows a finished frame.
  virtual void present(const Image& frame) = 0;
  // What the backend's audio output pulls from (the mixer); set once, before the first frame.
  virtual void attach_mixer(AudioSource& mixer) = 0;

  virtual Storage& storage() = 0;
  virtual DeviceInfo device() const = 0;
  // A seed taken from the clock, so that every start plays differently.
  virtual std::uint64_t clock_seed() const = 0;
  // Today in UTC as whole days since 1970-01-01, the same for every player on Earth at once
  // (the daily shaft's day).
  virtual std::int64_t utc_day() const {
    using namespace std::chrono;
    return floor<days>(system_clock::now()).time_since_epoch().count();
  }

  // True once after the game's window lost the focus (a run then pauses itself).
  virtual bool take_focus_lost() { return false; }

  virtual void set_fullscreen(bool on) = 0;
  virtual void keep_screen_on(bool on) = 0;
  virtual bool open_url(const std::string& url) = 0;
  // The device's share dialog: a title, a text and optionally one image file in storage
  // (empty: none).
  virtual ShareResult share(const std::string& title, const std::string& text,
                            const std::string& image_name) = 0;
};

}  // namespace glacimo
