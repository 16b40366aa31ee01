// The headless machine: scripted input, a kept frame, an audio sink and folder storage.
#include "platform/headless/headless_platform.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/desktop/desktop_files.hpp"

namespace glacimo {
namespace {

// Simulates a machine without window or devices: input comes from direct calls or a text script,
// and output is recorded for inspection. A script is parsed into actions queued by frame number.
// Each poll runs the due actions, turns the current key and touch state into held, pressed and
// released flags by comparing it with the previous poll, then mixes and measures one frame of
// audio and advances the frame counter. Files outside the storage folder are kept in memory or in
// a chosen folder. The table below gives the key names that scripts use.
constexpr std::array<std::pair<std::string_view, Key>, size_t(Key::Count)> kKeyNames{{
    {"left", Key::Left},
    {"right", Key::Right},
    {"up", Key::Up},
    {"down", Key::Down},
    {"space", Key::Space},
    {"enter", Key::Enter},
    {"back", Key::Back},
    {"1", Key::Digit1},
    {"2", Key::Digit2},
    {"3", Key::Digit3},
    {"4", Key::Digit4},
}};

bool valid_touch(int i) { return i >= 0 && i < InputState::kTouchPoints; }

// The words are views into the given text, not copies, so that text must outlive them. The script
// error message also relies on this to recover the span between the first and last word.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// The whole word must be consumed, so "12x" is refused although from_chars would read 12 from it.
template <typename T>
bool parse_number(std::string_view word, T& out) {
  auto [end, err] = std::from_chars(word.data(), word.data() + word.size(), out);
  return err == std::errc() && end == word.data() + word.size();
}

// One item of a text script, turned into its action; an error message on failure.
std::string parse_item(const std::vector<std::string_view>& w, std::uint64_t& frame,
                       HeadlessPlatform::Action& action) {
  // The caller skips blank items, so there is at least one word here.
  if (!parse_number(w[0], frame)) return "'" + std::string(w[0]) + "' is not a frame number";
  if (w.size() < 2) return "no action after the frame number";
  const std::string_view verb = w[1];
  const size_t args = w.size() - 2;
  // Gives an empty string when the count fits, else the message. The count leaves out the frame
  // number and the verb: "5 tap" has 0 arguments and is told that 'tap' takes 1.
  auto want = [&](size_t n) -> std::string {
    if (args == n) return {};
    return "'" + std::string(verb) + "' takes " + std::to_string(n) + " argument" +
           (n == 1 ? "" : "s") + ", not " + std::to_string(args);
  };

  if (verb == "press" || verb == "release" || verb == "tap") {
    if (auto e = want(1); !e.empty()) return e;
    auto it = std::find_if(kKeyNames.begin(), kKeyNames.end(),
                           [&](const auto& entry) { return entry.first == w[2]; });
    if (it == kKeyNames.end()) return "unknown key '" + std::string(w[2]) + "'";
    const Key k = it->second;
    // The key is captured by value because the action runs in a later poll, after this function's
    // locals are gone.
    if (verb == "press") action = [k](HeadlessPlatform& p) { p.press(k); };
    if (verb == "release") action = [k](HeadlessPlatform& p) { p.release(k); };
    if (verb == "tap") action = [k](HeadlessPlatform& p) { p.tap(k); };
    return {};
  }
  if (verb == "touch_down" || verb == "touch_move" || verb == "touch_tap" || verb == "touch_up") {
    const bool up = verb == "touch_up";
    if (auto e = want(up ? 1 : 3); !e.empty()) return e;
    int i = 0;
    if (!parse_number(w[2], i) || !valid_touch(i))
      return "touch point '" + std::string(w[2]) + "' is not 0..3";
    if (up) {
      action = [i](HeadlessPlatform& p) { p.touch_up(i); };
      return {};
    }
    double x = 0, y = 0;
    // from_chars accepts "inf" and "nan" as doubles, so finiteness needs its own test.
    if (!parse_number(w[3], x) || !parse_number(w[4], y) || !std::isfinite(x) || !std::isfinite(y))
      return "bad position '" + std::string(w[3]) + " " + std::string(w[4]) + "'";
    if (verb == "touch_down") action = [=](HeadlessPlatform& p) { p.touch_down(i, x, y); };
    if (verb == "touch_move") action = [=](HeadlessPlatform& p) { p.touch_move(i, x, y); };
    if (verb == "touch_tap") action = [=](HeadlessPlatform& p) { p.touch_tap(i, x, y); };
    return {};
  }
  if (verb == "tilt") {
    if (auto e = want(1); !e.empty()) return e;
    double t = 0;
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!parse_number(w[2], t) || !(t >= -1 && t <= 1))
      return "tilt '" + std::string(w[2]) + "' is not -1..1";
    action = [t](HeadlessPlatform& p) { p.set_tilt(t); };
    return {};
  }
  if (verb == "wheel") {
    if (auto e = want(1); !e.empty()) return e;
    double n = 0;
    if (!parse_number(w[2], n) || !std::isfinite(n) || std::fabs(n) > 1000)
      return "wheel '" + std::string(w[2]) + "' is not a number of notches";
    action = [n](HeadlessPlatform& p) { p.turn_wheel(n); };
    return {};
  }
  if (verb == "quit") {
    if (auto e = want(0); !e.empty()) return e;
    action = [](HeadlessPlatform& p) { p.request_quit(); };
    return {};
  }
  return "unknown action '" + std::string(verb) + "'";
}

}  // namespace

// The storage takes its folder from the temporary one, so temp_ has to be declared before storage_
// in the class: members are initialised in declaration order.
HeadlessPlatform::HeadlessPlatform() : temp_(std::in_place), storage_(temp_->path()) {
  audio_buffer_.assign(kSamplesPerFrame, 0.0f);
}

HeadlessPlatform::HeadlessPlatform(std::string storage_folder)
    : storage_(std::move(storage_folder)) {
  audio_buffer_.assign(kSamplesPerFrame, 0.0f);
}

bool HeadlessPlatform::poll(InputState& input) {
  // Due actions run before the snapshot, so what they change shows up in this same poll.
  run_due_actions();
  // After a quit request the input is left as it was, and neither audio nor the frame counter
  // advances.
  if (quit_) return false;

  input.held = keys_;
  // Edges come from comparing two polls. A key pressed and released between them leaves no trace,
  // whereas a tap stays down for one poll.
  input.pressed = keys_ & ~keys_before_;
  input.released = keys_before_ & ~keys_;
  keys_before_ = keys_;
  // Tapped keys are let go after the state was saved as the previous one. A tap thus reports held
  // and pressed in this poll and released in the next, unless the key is pressed again.
  keys_ &= ~keys_tapped_;
  keys_tapped_.reset();

  for (int i = 0; i < InputState::kTouchPoints; ++i) {
    Touch& t = touches_[i];
    TouchPoint& out = input.touch[i];
    out.held = t.down;
    out.pressed = t.down && !touches_before_[i];
    out.released = !t.down && touches_before_[i];
    out.x = t.x;
    out.y = t.y;
    touches_before_[i] = t.down;
    // Same one-poll tap as for keys: the previous state is stored first, so the next poll sees the
    // release.
    if (touches_tapped_[i]) t.down = false;
    touches_tapped_[i] = false;
  }
  input.tilt = tilt_;
  // Turns add up between polls and are handed over once: two turns of 1 and 0.5 give 1.5, then 0.
  input.wheel = std::exchange(wheel_, 0.0);

  advance_audio();
  ++frame_;
  return true;
}

void HeadlessPlatform::run_due_actions() {
  // An action may schedule more; those for this frame run now too.
  while (!scheduled_.empty() && scheduled_.begin()->first <= frame_) {
    // The action is moved out and its entry erased before it runs, so it may change the queue
    // freely. The loop then looks at the front again. Entries for frames already past run too,
    // instead of being lost.
    Action action = std::move(scheduled_.begin()->second);
    scheduled_.erase(scheduled_.begin());
    action(*this);
  }
}

void HeadlessPlatform::advance_audio() {
  float* out = audio_buffer_.data();
  // Without a mixer the buffer keeps what it held, which is the silence set by the constructor if
  // none was ever attached.
  if (mixer_) mixer_->mix(out, kSamplesPerFrame);
  float peak = 0;
  double sum = 0;
  for (int i = 0; i < kSamplesPerFrame; ++i) {
    const float a = std::fabs(out[i]);
    peak = std::max(peak, a);
    sum += double(a) * a;
    // Adds 1 for a sample strictly beyond full scale; exactly 1.0 doesn't count.
    audio_.clipped += a > 1.0f;
  }
  audio_.last_peak = peak;
  // Root of the mean square: if half the samples are 1 and the rest 0, the result is about 0.707.
  audio_.last_rms = float(std::sqrt(sum / kSamplesPerFrame));
  audio_.peak = std::max(audio_.peak, peak);
  audio_.samples += kSamplesPerFrame;
  audio_.loud_frames += peak > 0;
}

void HeadlessPlatform::present(const Image& frame) {
  // Copy assignment reuses the kept frame's pixels while the size stays the same.
  last_frame_ = frame;
  ++presented_;
}

bool HeadlessPlatform::open_url(const std::string& url) {
  // The request is recorded even when it is set to fail, so a refused attempt can still be
  // observed.
  last_url_ = url;
  ++urls_opened_;
  return requests_succeed_;
}

ShareResult HeadlessPlatform::share(const std::string& title, const std::string& text,
                                    const std::string& image_name) {
  last_share_ = ShareRequest{title, text, image_name};
  return {requests_succeed_, share_message_};
}

void HeadlessPlatform::press(Key k) {
  keys_.set(size_t(k));
  // Cancels a pending tap, which would otherwise let the key go after the next poll.
  keys_tapped_.reset(size_t(k));
}

void HeadlessPlatform::release(Key k) {
  keys_.reset(size_t(k));
  keys_tapped_.reset(size_t(k));
}

void HeadlessPlatform::tap(Key k) {
  keys_.set(size_t(k));
  keys_tapped_.set(size_t(k));
}

void HeadlessPlatform::touch_down(int i, double x, double y) {
  assert(valid_touch(i) && "touch point out of range 0..3");
  // Asserts vanish in builds with NDEBUG, so the index is tested again before it reaches the
  // array.
  if (!valid_touch(i)) return;
  touches_[i] = {true, x, y};
  touches_tapped_[i] = false;
}

// Changes the position alone; a point that isn't down stays up.
void HeadlessPlatform::touch_move(int i, double x, double y) {
  assert(valid_touch(i) && "touch point out of range 0..3");
  if (!valid_touch(i)) return;
  touches_[i].x = x;
  touches_[i].y = y;
}

void HeadlessPlatform::touch_up(int i) {
  assert(valid_touch(i) && "touch point out of range 0..3");
  if (!valid_touch(i)) return;
  touches_[i].down = false;
  touches_tapped_[i] = false;
}

void HeadlessPlatform::touch_tap(int i, double x, double y) {
  touch_down(i, x, y);
  // Must follow touch_down, which clears this flag.
  if (valid_touch(i)) touches_tapped_[i] = true;
}

void HeadlessPlatform::set_tilt(double t) { tilt_ = std::clamp(t, -1.0, 1.0); }

void HeadlessPlatform::turn_wheel(double notches) { wheel_ += notches; }

void HeadlessPlatform::set_month(int month) {
  assert(month >= 1 && month <= 12 && "a month is 1..12");
  device_.month = std::clamp(month, 1, 12);
}

void HeadlessPlatform::schedule(std::uint64_t frame, Action action) {
  scheduled_.emplace(frame, std::move(action));
}

// All or nothing: items are collected first and queued after the last one parsed, so an error
// leaves the schedule unchanged. "0 press left; 2 release left" holds the key from frame 0 until
// frame 2. An empty result means success.
std::string HeadlessPlatform::schedule_script(std::string_view script) {
  std::vector<std::pair<std::uint64_t, Action>> parsed;
  int item = 0;
  while (!script.empty()) {
    const size_t end = script.find_first_of(";\n");
    const std::string_view text = script.substr(0, end);
    // Without a further separator the rest of the script is the last item, and the view becomes
    // empty to end the loop.
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
    const auto words = split_words(text);
    if (words.empty()) continue;
    // Blank items aren't counted, so in "0 tap up;;x" the faulty one is item 2.
    ++item;
    std::uint64_t frame = 0;
    Action action;
    if (std::string error = parse_item(words, frame, action); !error.empty()) {
      const char* first = words.front().data();
      // Spans from the first word's start to the last word's end, which trims the outer blanks but
      // keeps the spacing inside.
      const std::string_view shown(first,
                                   size_t(words.back().data() + words.back().size() - first));
      return "script item " + std::to_string(item) + " ('" + std::string(shown) + "'): " + error;
    }
    parsed.emplace_back(frame, std::move(action));
  }
  for (auto& [frame, action] : parsed) schedule(frame, std::move(action));
  return {};
}

}  // namespace glacimo

namespace glacimo {

ShareResult HeadlessPlatform::save_outside_file(std::string_view stem, std::string_view contents) {
  // With no outside folder set, nothing reaches the disk: the file exists just as a record, named
  // from stem and date.
  if (outside_folder_.empty()) {
    saved_outside_.push_back({std::string(stem) + "-" + date_ + ".txt", std::string(contents)});
    return {true, "Saved as " + saved_outside_.back().name + "."};
  }
  std::string why;
  const std::string path = write_new_file(outside_folder_, stem, date_, contents, &why);
  // An empty path is the failure signal; nothing is recorded then.
  if (path.empty()) return {false, "Could not be saved (" + why + ")."};
  saved_outside_.push_back({path, std::string(contents)});
  return {true, "Your progress is saved as " + path + "."};
}

std::string HeadlessPlatform::newest_outside_file(std::string_view pattern) const {
  if (outside_folder_.empty()) return {};
  const std::string folders[] = {outside_folder_};
  return newest_file(folders, pattern);
}

OutsideFile HeadlessPlatform::read_outside_file(const std::string& path,
                                                std::size_t max_bytes) const {
  return read_file_at(path, max_bytes);
}

bool HeadlessPlatform::pick_outside_file(std::size_t) {
  // The count rises when a picker is available, so refused attempts leave it alone.
  if (file_picker_) ++pickers_opened_;
  return file_picker_;
}

std::optional<OutsideFile> HeadlessPlatform::take_incoming_file(std::size_t max_bytes) {
  if (incoming_.empty()) return std::nullopt;
  Incoming in = std::move(incoming_.front());
  // Files are handed out oldest first, and an entry leaves the queue even if it proves too large
  // or can't be read.
  incoming_.erase(incoming_.begin());
  // An entry that wasn't picked carries a path as its name and is read from disk now; a picked one
  // brings its contents along.
  if (!in.picked) return read_file_at(in.name, max_bytes);
  OutsideFile file{std::move(in.name), std::move(in.contents), {}, true};
  if (file.contents.size() > max_bytes) {
    file.contents.clear();
    // Shifting by 20 divides by 1048576 and rounds down, so a limit of 5242880 bytes reads as 5
    // MB.
    file.problem = "is larger than " + std::to_string(max_bytes >> 20) + " MB";
  }
  return file;
}

}  // namespace glacimo
