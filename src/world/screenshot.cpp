#include "world/screenshot.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/gfx/png.hpp"
#endif

#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/art.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {
constexpr int kBorder = 48;         // the top death's dark frame, in picture pixels
constexpr double kSkullScale = 21;  // the skull nearly fills the picture inside the frame
constexpr double kTextScale = 6;
constexpr double kTitleY = 96;
constexpr double kScoreX = 60, kScoreAbove = 60, kShadowDrop = 6;
constexpr int kMostDeleted = 5;

#if defined(__EMSCRIPTEN__)
// The path a picture is saved under, kept for the save points of the thread so that saving
// one makes no new string.
thread_local std::string t_picture_path;
#else
// The pixels of the picture being saved, copied out of its surface in the frame the run
// closes and encoded on the storage's writer thread: encoding takes some milliseconds, more
// than a frame may. A copy waits until the picture before it is encoded; that is long done
// in play, since a run lasts far longer.
class PictureMaker final : public ContentsMaker {
 public:
  // Copies the image in (the buffer keeps its room from the first picture on) and hands the
  // write over; false if the storage refuses the name, and then nothing is pending.
  bool save(Storage& storage, std::string_view name, const Image& image) {
    std::unique_lock lock(mutex_);
    if (pid_ != ::getpid()) {
      // A child made by fork: the writer that owed the parent's picture is not here.
      pid_ = ::getpid();
      made_ = handed_;
    }
    done_.wait(lock, [&] { return made_ == handed_; });
    kept_ = image;
    ++handed_;
    lock.unlock();
    if (storage.write_made(name, *this)) return true;
    lock.lock();
    made_ = handed_;  // never asked for: the next copy need not wait
    return false;
  }

  // Makes the buffer's room for a picture of this size ahead of the save: its first making
  // touches every page of it, which would double the cost of the frame the run closes in.
  void make_room(int width, int height) {
    if (roomy_.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(mutex_);
    if (kept_.width() * kept_.height() < width * height) kept_ = Image(width, height);
    roomy_.store(true, std::memory_order_relaxed);
  }

  bool make(std::string& out) override {
    std::lock_guard lock(mutex_);
    const bool ok = encode_png(kept_, out);
    made_ = handed_;
    done_.notify_all();
    return ok;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  Image kept_;
  std::atomic<bool> roomy_{false};       // the room is made (one size of picture only)
  std::uint64_t handed_ = 0, made_ = 0;  // pictures handed over, and encoded up to
  pid_t pid_ = ::getpid();
};

// One for the process, never destroyed: a storage writes what it was handed even while the
// program exits.
PictureMaker& picture_maker() {
  static PictureMaker* maker = new PictureMaker;
  return *maker;
}
#endif

// A cut of `size` starting at `start`, moved to lie within 0..limit; true if it was moved
// down from above 0.
bool fit(int& start, int size, int limit) {
  bool moved_down = false;
  if (start < 0) {
    start = 0;
    moved_down = true;
  }
  if (start + size > limit) start = limit - size;
  return moved_down;
}
}  // namespace

void objScreenshot::set_filename(std::string_view prefix, long long games, long long number) {
  char digits[48];
  const int n = std::snprintf(digits, sizeof digits, "%lld%lld.png", games, number);
  const size_t room = filename_.size() - 1;
  filename_size_ = std::min(prefix.size(), room);
  std::copy_n(prefix.begin(), filename_size_, filename_.begin());
  const size_t more = std::min(size_t(std::max(n, 0)), room - filename_size_);
  std::copy_n(digits, more, filename_.begin() + long(filename_size_));
  filename_size_ += more;
}

void objScreenshot::on_create() {
  persistent = true;
  visible = false;
  const objRun* run = world().first<objRun>();
  points = run != nullptr ? run->points : 0;
  render();
}

void objScreenshot::render() {
  Game& g = game(*this);
  Canvas& canvas = g.canvas();
  const View& v = world().view;
  const Image& frame = canvas.frame();
  const int w = frame.width() * kDeviceScale, h = frame.height() * kDeviceScale;
  const double scale = w / v.width;
  const int px = int((x - v.left()) * scale), py = int((y - v.top()) * scale);

  // Left before right, then the top (which marks a top death) before the bottom.
  cut_size = 2 * kHalfCut;
  cut_x = px - kHalfCut;
  cut_y = py - kHalfCut;
  fit(cut_x, cut_size, w);
  top_death = fit(cut_y, cut_size, h);

  const int side = cut_size * kMagnify;
  image = canvas.create_surface(side, side);
  Image* out = canvas.surface_image(image);
  if (out == nullptr) return;
  // The backdrop's colour shows only where the cut is outside the frame (a frame smaller than
  // the cut); filling the whole picture would cost the death frame as much again.
  if (cut_x < 0 || cut_y < 0 || cut_x + cut_size > w || cut_y + cut_size > h) {
    const Color bg = world().backdrop.clear;
    out->fill(Pixel{bg.r, bg.g, bg.b, 255});
  }
  // The frame magnified: a picture pixel shows the device pixel it came from, and a device
  // pixel the view pixel under it. The rows from one view row are alike: each is made once and
  // copied.
  const int step = kMagnify * kDeviceScale;
  int made_fy = -1;
  const Pixel* made = nullptr;
  for (int j = 0; j < side; ++j) {
    const int fy = (cut_y * kMagnify + j) / step;
    if (fy < 0 || fy >= frame.height()) continue;
    Pixel* dst = out->row(j);
    if (fy == made_fy) {
      std::copy_n(made, side, dst);
      continue;
    }
    const Pixel* src = frame.row(fy);
    int fx = cut_x * kMagnify / step, left = step - (cut_x * kMagnify) % step;
    for (int i = 0; i < side; ++i) {
      if (fx >= 0 && fx < frame.width()) dst[i] = Pixel{src[fx].r, src[fx].g, src[fx].b, 255};
      if (--left == 0) {
        ++fx;
        left = step;
      }
    }
    made_fy = fy;
    made = dst;
  }

  if (!canvas.set_target(image)) return;
  {
    DrawStateGuard keep(canvas);
    const Font* font_before = canvas.font();
    if (top_death) {
      const double e = side - 1;
      canvas.draw_rect(0, 0, e, kBorder - 1, kInk, 1);
      canvas.draw_rect(0, side - kBorder, e, e, kInk, 1);
      canvas.draw_rect(0, 0, kBorder - 1, e, kInk, 1);
      canvas.draw_rect(side - kBorder, 0, e, e, kInk, 1);
      SpriteStyle skull;
      skull.xscale = skull.yscale = kSkullScale;
      skull.tint = kInk;
      canvas.draw_sprite(*picture(*this, Pic::Skull), side / 2.0, side / 2.0, skull);
    }
    const GlobalState& s = g.state;
    if (s.titleFont != nullptr) {
      canvas.set_font(s.titleFont);
      canvas.set_halign(HAlign::Center);
      canvas.set_colour(kWhite);
      canvas.draw_text(side / 2.0, kTitleY, "GLACIMO!", kTextScale, kTextScale);
    }
    if (s.buttonFont != nullptr) {
      const std::string score = "SCORE: " + std::to_string(static_cast<long long>(points));
      canvas.set_font(s.buttonFont);
      canvas.set_halign(HAlign::Left);
      canvas.set_colour(kBlack);
      canvas.draw_text(kScoreX, side - kScoreAbove + kShadowDrop, score, kTextScale, kTextScale);
      canvas.set_colour(kWhite);
      canvas.draw_text(kScoreX, side - kScoreAbove, score, kTextScale, kTextScale);
    }
    canvas.set_font(font_before);
  }
  canvas.reset_target();
}

void objScreenshot::on_destroy() {
  game(*this).canvas().free_surface(image);
  image = kNoSurface;
}

void objSnapshot::on_create() {
  if (world().count<objScreenshot>() == 0) destroy();
}

bool is_game_picture(std::string_view screenshot_name, std::string_view file) {
  if (file == kStatsImageFile) return true;
  constexpr std::string_view kPng = ".png";
  if (file.size() <= screenshot_name.size() + kPng.size()) return false;
  if (file.substr(0, screenshot_name.size()) != screenshot_name) return false;
  if (file.substr(file.size() - kPng.size()) != kPng) return false;
  const std::string_view digits =
      file.substr(screenshot_name.size(), file.size() - screenshot_name.size() - kPng.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {
// The first five game pictures of a storage in name order, in fixed arrays: listing them makes
// no list of names. Listed as a run begins, since a listing waits for the files still being
// written (the last run's picture among them), and removed at the death without a wait.
struct OldPictures {
  struct Name {
    std::array<char, 256> text;
    size_t size;
    std::string_view view() const { return {text.data(), size}; }
  };
  const Storage* listed_in = nullptr;
  std::array<Name, kMostDeleted> first;
  size_t count = 0;

  void list(const Storage& storage, std::string_view screenshot_name) {
    listed_in = &storage;
    count = 0;
    auto keep = [&](std::string_view name) {
      if (name.size() > first[0].text.size() || !is_game_picture(screenshot_name, name)) return;
      size_t at = count;
      while (at > 0 && name < first[at - 1].view()) --at;
      if (at == size_t(kMostDeleted)) return;
      if (count < size_t(kMostDeleted)) ++count;
      for (size_t i = count - 1; i > at; --i) first[i] = first[i - 1];
      std::copy(name.begin(), name.end(), first[at].text.begin());
      first[at].size = name.size();
    };
    storage.each_file("*.png", keep);
  }
};

OldPictures& old_pictures() {
  thread_local OldPictures pictures;  // a game belongs to its thread
  return pictures;
}
}  // namespace

void delete_all_screenshots(Game& game) {
  if (!game.has_platform()) return;
  Storage& storage = game.platform().storage();
  OldPictures& old = old_pictures();
  if (old.listed_in != &storage) old.list(storage, game.state.screenshot_name);
  const SaveBatch batch(storage);  // removed off the game thread, readers waiting for it
  for (size_t i = 0; i < old.count; ++i) storage.remove(old.first[i].view());
  old.listed_in = nullptr;  // the next deletion lists afresh
}

objScreenshot& take_screenshot(Game& game, double penguin_x, double penguin_y) {
  World& w = game.world();
  w.each<objScreenshot>([](objScreenshot& old) { old.destroy(); });
  delete_all_screenshots(game);
  auto& shot = w.create<objScreenshot>(penguin_x, penguin_y);
  GlobalState& s = game.state;
  shot.set_filename(s.screenshot_name, static_cast<long long>(s.totalgames),
                    game.random().irandom(100));
  s.current_screen = shot.filename();
  return shot;
}

void make_screenshot_room(Game& game) {
  if (game.has_platform())
    old_pictures().list(game.platform().storage(), game.state.screenshot_name);
  constexpr int kSide = 2 * objScreenshot::kHalfCut * objScreenshot::kMagnify;
  Canvas& canvas = game.canvas();
  // A freed surface keeps its image for the next one of its size.
  canvas.free_surface(canvas.create_surface(kSide, kSide));
#if !defined(__EMSCRIPTEN__)
  picture_maker().make_room(kSide, kSide);
#endif
}

bool save_picture(Storage& storage, std::string_view name, const Image& image) {
  if (image.empty() || !storage.may_change(name)) return false;
#if defined(__EMSCRIPTEN__)
  // The browser's encoder works on the page's own thread only: it saves at once.
  storage.path(name, t_picture_path);
  return !t_picture_path.empty() && save_png(image, t_picture_path);
#else
  return picture_maker().save(storage, name, image);
#endif
}

void save_screenshot(Game& game) {
  Canvas& canvas = game.canvas();
  game.world().each<objScreenshot>([&](objScreenshot& shot) {
    const Image* image = canvas.surface_image(shot.image);
    if (image != nullptr && game.has_platform())
      save_picture(game.platform().storage(), shot.filename(), *image);
    shot.destroy();
  });
}

}  // namespace glacimo
