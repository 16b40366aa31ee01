// The browser backend: the frame shown on a canvas at the largest whole multiple of the view
// that fits the window's device pixels (nearest neighbour, centred on a border colour),
// requestAnimationFrame driving the desktop's fixed 60 steps a second, the keyboard, the mouse
// as touch point 0 and up to four fingers, the device's tilt, Web Audio pulling from the
// mixer once the first tap has unlocked it, the save folder on IndexedDB, the wake lock,
// full screen, and the browser's share sheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.hpp"
#include "platform/stepped_game.hpp"

namespace glacimo {

class WebPlatform final : public Platform {
 public:
  // The canvas is the page's "#canvas"; the save folder must already be mounted and loaded.
  WebPlatform(int view_width, int view_height);
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  bool poll(InputState& input) override;
  void present(const Image& frame) override;
  // Sound starts with the first tap, click or key (browsers refuse it before).
  void attach_mixer(AudioSource& mixer) override;
  Storage& storage() override;
  // mobile on touch screens; the month from the browser's local calendar.
  DeviceInfo device() const override;
  std::uint64_t clock_seed() const override;
  // The day from the browser's Date, in UTC.
  std::int64_t utc_day() const override;
  // True once after the page was hidden or lost the focus.
  bool take_focus_lost() override;
  // Browsers grant full screen only just after a tap: a request that comes too late is
  // kept and made again at the next tap.
  void set_fullscreen(bool on) override;
  // The screen wake lock, taken again when the page comes back into view.
  void keep_screen_on(bool on) override;
  bool open_url(const std::string& url) override;
  // The Web Share API with the picture as a file where the browser shares files; else the
  // text copied to the clipboard and the picture downloaded, and the message says so.
  ShareResult share(const std::string& title, const std::string& text,
                    const std::string& image_name) override;

  // A progress file goes out as a download and comes in through the file picker
  // (web_files.cpp).
  ShareResult save_outside_file(std::string_view stem, std::string_view contents) override;
  bool pick_outside_file(std::size_t max_bytes) override;
  bool has_incoming_file() const override;
  std::optional<OutsideFile> take_incoming_file(std::size_t max_bytes) override;

  // Hands the game to the browser's animation frames and returns at once.
  void run(SteppedGame& game);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace glacimo
