// The desktop backend on SDL2: a resizable window showing the view at the largest whole
// multiple that fits, keyboard, mouse, touch screen and hot-plugged game controllers as the
// game's keys and touch points, the audio device pulling from the engine's mixer, storage in
// the player's data folder, and the 60-steps-a-second frame loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/desktop/letterbox.hpp"
#include "platform/platform.hpp"
#include "platform/stepped_game.hpp"

struct SDL_Window;

namespace glacimo {

struct SdlOptions {
  std::string title = "Glacimo";
  int window_scale = 3;        // the window starts at the view times this (less on a small screen)
  std::string storage_folder;  // empty: SDL's preference folder for "glacimo"
  bool audio = true;           // false: no audio device at all
  bool vsync = true;           // ask the display to pace the frames
  int view_width = 180, view_height = 320;  // the game's view in pixels
  // Set: the first frame shown says on stderr how long after this moment it came.
  std::optional<std::chrono::steady_clock::time_point> time_first_frame_from;
};

// Thrown when SDL or the window cannot be brought up; the message says why.
class SdlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One per program: it initialises SDL and shuts it down.
class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(const SdlOptions& options = {});
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Platform. poll also handles the window's own keys: F11 and Alt+Enter toggle full screen.
  bool poll(InputState& input) override;
  void present(const Image& frame) override;
  // Opens the audio device (44.1 kHz mono float) on first use; when none can be opened the
  // game runs silently. The mixer must outlive the audio: run() and detach_mixer() let go.
  void attach_mixer(AudioSource& mixer) override;
  Storage& storage() override;
  DeviceInfo device() const override;
  std::uint64_t clock_seed() const override;
  void set_fullscreen(bool on) override;
  void keep_screen_on(bool on) override;
  bool open_url(const std::string& url) override;
  // The desktop has no share sheet: the text goes to the clipboard and the picture into the
  // player's pictures folder (platform/desktop/desktop_share.hpp).
  ShareResult share(const std::string& title, const std::string& text,
                    const std::string& image_name) override;
  // A progress file goes into the documents folder and comes from there or the downloads, or
  // from a file dropped on the window (platform/desktop/desktop_files.hpp).
  ShareResult save_outside_file(std::string_view stem, std::string_view contents) override;
  std::string newest_outside_file(std::string_view pattern) const override;
  OutsideFile read_outside_file(const std::string& path, std::size_t max_bytes) const override;
  bool has_incoming_file() const override;
  std::optional<OutsideFile> take_incoming_file(std::size_t max_bytes) override;

  // The frame loop: polls, runs the due steps (60 a second, at most 5 to catch up after a
  // stall), presents, and rests the CPU between frames. Returns 0 when the window closes
  // (after every entity's game-end handler) or the game ends; the audio then stops pulling
  // from the engine's mixer.
  int run(SteppedGame& game);

  void set_icon(const Image& icon);  // RGBA, any size SDL accepts (e.g. 32 x 32 or 64 x 64)
  // True once after the window lost the keyboard focus, so a run can pause.
  bool take_focus_lost() override;
  void detach_mixer();  // the audio plays silence until a mixer is attached again

  bool fullscreen() const;
  bool audio_open() const;
  bool vsync() const;
  int refresh_rate() const;  // of the window's display, 0 when unknown
  // Where the last presented frame sits in the window's drawable pixels.
  Letterbox letterbox() const;
  SDL_Window* sdl_window() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace glacimo
