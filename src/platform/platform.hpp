// The machine the game runs on: one interface, a backend per kind of machine
// (platform/sdl for the desktop, platform/headless for tests and tools).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// A file of the player's own from outside the storage area (a progress file brought from
// another machine): its name for messages, and its contents, or why it could not be read.
struct OutsideFile {
  std::string name;
  std::string contents;
  std::string problem;  // empty when read ("is larger than 4 MB", "cannot be read: ...")
  bool picked = false;  // the player has just chosen it in a file picker (not dropped on us)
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

  // Files the player keeps outside the storage area. A backend without any says so.
  //
  // Hands the contents to the player as a new file "<stem>-YYYY-MM-DD.txt" (the local date):
  // the desktop writes it into the documents folder under a name no older file has; the
  // browser downloads it. The message says where it went.
  virtual ShareResult save_outside_file(std::string_view stem, std::string_view contents) {
    (void)stem, (void)contents;
    return {false, "Files cannot be saved here."};
  }
  // The newest file matching the pattern ("glacimo-progress-*.txt") in the folders where the
  // player's files arrive (the desktop's documents and downloads); "" if none, or where the
  // player picks a file instead (the browser). read_outside_file reads such a path.
  virtual std::string newest_outside_file(std::string_view pattern) const {
    (void)pattern;
    return {};
  }
  virtual OutsideFile read_outside_file(const std::string& path, std::size_t max_bytes) const {
    (void)max_bytes;
    return {path, {}, "cannot be read here", false};
  }
  // Opens the device's file picker; true if it opened. The chosen file arrives later through
  // take_incoming_file (files over max_bytes arrive with a problem, unread).
  virtual bool pick_outside_file(std::size_t max_bytes) {
    (void)max_bytes;
    return false;
  }
  // A file that came in (dropped on the window, or chosen in the picker), once; a file over
  // max_bytes comes with a problem and unread. has_incoming_file says whether one waits.
  virtual bool has_incoming_file() const { return false; }
  virtual std::optional<OutsideFile> take_incoming_file(std::size_t max_bytes) {
    (void)max_bytes;
    return std::nullopt;
  }
};

}  // namespace glacimo
