// The machine of tests and tools: no window and no sound card. Input comes from a script, the
// shown frame is kept for inspection, the audio sink advances the mixer one frame's worth of
// samples per frame, and storage is a folder (by default a fresh temporary one).
//
// Input is level based: press/release/touch_down/touch_up set what is held in the frames that
// follow, and poll() derives the edges, so `pressed` is true only in the frame a key went down
// and `released` only in the frame it went up. tap() holds a key for exactly one frame.
//
// Frames are counted by poll(): frame() is the number of polls so far. An action scheduled for
// frame N runs at the start of the poll that makes frame N, before the input is filled in, so
// `schedule(0, ...)` acts on the very first frame. Actions for frames already past run at the
// next poll. The text form, items separated by ';' or new lines, one action each:
//
//   <frame> press|release|tap <key>       keys: left right up down space enter back 1 2 3 4
//   <frame> touch_down|touch_move <i> <x> <y>
//   <frame> touch_up <i>                  i is 0..3, x and y in view pixels
//   <frame> touch_tap <i> <x> <y>         down for exactly one frame
//   <frame> tilt <t>                      -1..1
//   <frame> wheel <n>                     the mouse wheel turned n notches (away is positive)
//   <frame> quit
//
// e.g. "10 press space; 12 release space; 30 tap enter; 90 quit".
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless/temp_folder.hpp"
#include "platform/platform.hpp"

namespace glacimo {

// What the audio sink heard.
struct AudioStats {
  float last_peak = 0;            // largest |sample| of the last frame
  float last_rms = 0;             // root mean square of the last frame
  float peak = 0;                 // largest |sample| since the start
  std::uint64_t samples = 0;      // samples mixed since the start
  std::uint64_t clipped = 0;      // samples beyond -1..1 since the start
  std::uint64_t loud_frames = 0;  // frames with any sound in them
};

class HeadlessPlatform : public Platform {
 public:
  static constexpr int kSamplesPerFrame = kSampleRate / 60;  // 735

  using Action = std::function<void(HeadlessPlatform&)>;

  // Storage in a fresh temporary folder, removed with the platform.
  HeadlessPlatform();
  // Storage in the given folder (created if missing), which is left in place afterwards.
  explicit HeadlessPlatform(std::string storage_folder);

  // --- Platform ---
  bool poll(InputState& input) override;
  void present(const Image& frame) override;
  void attach_mixer(AudioSource& mixer) override { mixer_ = &mixer; }
  Storage& storage() override { return storage_; }
  DeviceInfo device() const override { return device_; }
  std::uint64_t clock_seed() const override { return seed_; }
  std::int64_t utc_day() const override { return utc_day_; }
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  bool take_focus_lost() override { return std::exchange(focus_lost_, false); }
  void lose_focus() { focus_lost_ = true; }  // as if the window lost the focus
  void keep_screen_on(bool on) override { screen_kept_on_ = on; }
  bool open_url(const std::string& url) override;
  // Records the request and answers with the fixed outcome below.
  ShareResult share(const std::string& title, const std::string& text,
                    const std::string& image_name) override;
  // The player's own files: written into (and looked for in) the outside folder as on the
  // desktop, under the fixed date below; without an outside folder a saved file is only kept.
  ShareResult save_outside_file(std::string_view stem, std::string_view contents) override;
  std::string newest_outside_file(std::string_view pattern) const override;
  OutsideFile read_outside_file(const std::string& path, std::size_t max_bytes) const override;
  // Opens no picker unless set_file_picker(true), as in the browser; the test then hands the
  // chosen file in.
  bool pick_outside_file(std::size_t max_bytes) override;
  bool has_incoming_file() const override { return !incoming_.empty(); }
  std::optional<OutsideFile> take_incoming_file(std::size_t max_bytes) override;

  // --- Scripted input, for the next poll() and after ---
  void press(Key k);
  void release(Key k);
  void tap(Key k);  // pressed in the next frame, released in the one after
  void touch_down(int i, double x, double y);
  void touch_move(int i, double x, double y);
  void touch_up(int i);
  void touch_tap(int i, double x, double y);  // down for one frame, up in the next
  void set_tilt(double t);                    // clamped to -1..1
  void turn_wheel(double notches);            // reported in the next frame only
  void request_quit() { quit_ = true; }       // this and every later poll() returns false

  void schedule(std::uint64_t frame, Action action);
  // Schedules every item of a text script (see the top of this file). On a malformed item
  // nothing is scheduled and the message names the item and what is wrong; empty on success.
  std::string schedule_script(std::string_view script);
  bool script_done() const { return scheduled_.empty(); }

  std::uint64_t frame() const { return frame_; }

  // --- What the game showed and did ---
  const Image& last_frame() const { return last_frame_; }
  std::uint64_t frames_presented() const { return presented_; }
  bool fullscreen() const { return fullscreen_; }
  bool screen_kept_on() const { return screen_kept_on_; }
  const std::string& last_url() const { return last_url_; }
  int urls_opened() const { return urls_opened_; }
  struct ShareRequest {
    std::string title, text, image_name;
  };
  const std::optional<ShareRequest>& last_share() const { return last_share_; }
  // Makes open_url and share report failure (a device without a browser or share dialog).
  void set_requests_succeed(bool ok) { requests_succeed_ = ok; }
  // What share answers the game for the player, as the desktop does (empty by default, as a
  // device's own share dialog says nothing).
  void set_share_message(std::string message) { share_message_ = std::move(message); }

  // --- The player's own files ---
  void set_outside_folder(std::string folder) { outside_folder_ = std::move(folder); }
  void set_date(std::string date) { date_ = std::move(date); }  // "YYYY-MM-DD"
  void set_file_picker(bool there) { file_picker_ = there; }
  int pickers_opened() const { return pickers_opened_; }
  // A file arriving as if dropped on the window (read from `path` when the game takes it), or
  // with its contents as a picker hands them over.
  void drop_file(std::string path) { incoming_.push_back({std::move(path), false, {}}); }
  void hand_file(std::string name, std::string contents) {
    incoming_.push_back({std::move(name), true, std::move(contents)});
  }
  struct SavedOutside {
    std::string name, contents;
  };
  const std::vector<SavedOutside>& saved_outside() const { return saved_outside_; }

  // --- The audio sink ---
  AudioSource* mixer() const { return mixer_; }
  const AudioStats& audio() const { return audio_; }
  // The samples of the last frame (all zero before a mixer is attached).
  const std::vector<float>& last_audio() const { return audio_buffer_; }

  // --- The device ---
  void set_mobile(bool mobile) { device_.mobile = mobile; }
  void set_month(int month);  // 1..12
  void set_clock_seed(std::uint64_t seed) { seed_ = seed; }
  void set_utc_day(std::int64_t day) { utc_day_ = day; }  // days since 1970-01-01

  // The storage folder (a temporary one unless a folder was given).
  const std::string& storage_folder() const { return storage_.folder(); }

 private:
  struct Touch {
    bool down = false;
    double x = 0, y = 0;
  };
  void run_due_actions();
  void advance_audio();

  std::optional<TempFolder> temp_;  // before storage_: made first, removed last
  FolderStorage storage_;

  // What is held from the next frame on, and what was held in the last one.
  std::bitset<size_t(Key::Count)> keys_, keys_before_, keys_tapped_;
  std::array<Touch, InputState::kTouchPoints> touches_{};
  std::array<bool, InputState::kTouchPoints> touches_before_{}, touches_tapped_{};
  double tilt_ = 0;
  double wheel_ = 0;
  bool quit_ = false;
  std::uint64_t frame_ = 0;
  std::multimap<std::uint64_t, Action> scheduled_;  // equal frames run in order of scheduling

  Image last_frame_;
  std::uint64_t presented_ = 0;

  AudioSource* mixer_ = nullptr;
  std::vector<float> audio_buffer_;
  AudioStats audio_;

  DeviceInfo device_;
  std::uint64_t seed_ = 1;
  std::int64_t utc_day_ = 20811;  // 2026-12-24, a fixed day for the tests' daily shafts
  bool fullscreen_ = false, screen_kept_on_ = false, requests_succeed_ = true;
  std::string last_url_;
  int urls_opened_ = 0;
  std::optional<ShareRequest> last_share_;
  std::string share_message_;
  bool focus_lost_ = false;

  std::string outside_folder_, date_ = "2024-05-01";
  bool file_picker_ = false;
  int pickers_opened_ = 0;
  struct Incoming {
    std::string name;  // a path for a dropped file
    bool picked;
    std::string contents;
  };
  std::vector<Incoming> incoming_;
  std::vector<SavedOutside> saved_outside_;
};

}  // namespace glacimo
