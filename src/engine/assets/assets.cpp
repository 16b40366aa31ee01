// Loading every asset at start-up: the palette first, then the sprites, the glyph strips, the
// sounds and the music; and the lookups by name the game makes while it creates things.
#include "engine/assets/assets.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/assets/asset_text.hpp"
#include "engine/audio/synth.hpp"

namespace glacimo {
namespace {

constexpr std::string_view kPalette = "palette.txt";

// Messages name the file as it lies in the repository.
std::string shown(std::string_view path) { return "assets/" + std::string(path); }

bool under(std::string_view path, std::string_view folder) {
  return path.starts_with(folder) && path.ends_with(".txt") && path.size() > folder.size() + 4;
}

[[noreturn]] void missing(const char* kind, std::string_view name) {
  std::fprintf(stderr, "glacimo: no %s named \"%.*s\" was loaded\n", kind, int(name.size()),
               name.data());
  std::abort();
}

template <class T>
const T* find_in(const std::map<std::string, T, std::less<>>& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

// Adds a named thing of one file, refusing a name another file (or the same one) already took.
template <class T>
void add_unique(std::map<std::string, T, std::less<>>& map,
                std::map<std::string, std::string, std::less<>>& origin, const char* kind,
                const std::string& file, int line, T&& thing) {
  std::string name = thing.name;
  if (auto it = origin.find(name); it != origin.end()) {
    throw AssetError(file, line,
                     std::string(kind) + " '" + name + "' is already defined in " + it->second);
  }
  origin.emplace(name, file);
  map.emplace(name, std::move(thing));
}

}  // namespace

// Prepares the pieces of a score one at a time to be played as they go, each marked ready
// once it can be. A piece asked for (the game is about to play it) goes before the rest; with
// `ahead` every piece is prepared in turn, otherwise only those asked for.
class Assets::MusicThread {
 public:
  struct Piece {
    SoundBuffer* buffer;
    std::shared_ptr<std::atomic<bool>> rendering;
  };
  MusicThread(MusicScore score, std::vector<Piece> pieces, bool ahead)
      : score_(std::move(score)), pieces_(std::move(pieces)), state_(pieces_.size()) {
    if (ahead)
      for (std::size_t i = 0; i < pieces_.size(); ++i) queue_.push_back(i);
    thread_ = std::thread([this] { run(); });
  }
  ~MusicThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    work_cv_.notify_all();
    thread_.join();
  }
  // Puts the piece whose buffer this is first in line, unless it is made or being made.
  void want(const SoundBuffer* buffer) {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (pieces_[i].buffer != buffer) continue;
      {
        std::lock_guard lock(mutex_);
        if (state_[i] != State::kWaiting) return;
        std::erase(queue_, i);
        queue_.insert(queue_.begin(), i);
      }
      work_cv_.notify_all();
      return;
    }
  }
  void wait() {
    std::unique_lock lock(mutex_);
    for (std::size_t i = 0; i < pieces_.size(); ++i)
      if (state_[i] == State::kWaiting &&
          std::find(queue_.begin(), queue_.end(), i) == queue_.end())
        queue_.push_back(i);
    work_cv_.notify_all();
    done_cv_.wait(lock, [&] { return done_ == pieces_.size() || stop_; });
  }

 private:
  enum class State { kWaiting, kRendering, kDone };
  void run() {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock lock(mutex_);
        work_cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        i = queue_.front();
        queue_.erase(queue_.begin());
        state_[i] = State::kRendering;
      }
      pieces_[i].buffer->stream = score_.stream(i);
      pieces_[i].rendering->store(false, std::memory_order_release);
      {
        std::lock_guard lock(mutex_);
        state_[i] = State::kDone;
        ++done_;
      }
      done_cv_.notify_all();
    }
  }

  MusicScore score_;
  std::vector<Piece> pieces_;
  std::mutex mutex_;
  std::condition_variable work_cv_, done_cv_;
  std::vector<State> state_;
  std::vector<std::size_t> queue_;  // the pieces to prepare next, in order
  std::size_t done_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

Assets::Assets() = default;

Assets::Assets(const Assets& other) {
  other.wait_for_music();
  palette_ = other.palette_;
  sprites_ = other.sprites_;
  fonts_ = other.fonts_;
  sounds_ = other.sounds_;
  music_ = other.music_;
}

Assets::~Assets() { music_thread_.reset(); }

void Assets::wait_for_music() const {
  if (music_thread_) music_thread_->wait();
}

void Assets::load(std::span<const BundledAsset> files, MusicRendering rendering) {
  const BundledAsset* palette_file = nullptr;
  for (const BundledAsset& f : files) {
    if (f.path == kPalette) palette_file = &f;
  }
  if (!palette_file) throw AssetError(shown(kPalette), 0, "the palette is missing");

  // Everything goes into a fresh set first, so a fault leaves the loaded assets untouched.
  struct Fresh {
    Palette palette_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<std::string, Font, std::less<>> fonts_;
    std::map<std::string, SoundBuffer, std::less<>> sounds_;
    std::map<std::string, SoundBuffer, std::less<>> music_;
  } fresh;
  std::optional<MusicScore> score;
  fresh.palette_ = parse_palette(shown(kPalette), palette_file->text);
  std::map<std::string, std::string, std::less<>> sprite_files, font_files, sound_files,
      music_files;
  for (const BundledAsset& f : files) {
    std::string name = shown(f.path);
    if (&f == palette_file) continue;
    if (f.path == kPalette) throw AssetError(name, 0, "a second palette");
    if (under(f.path, "sprites/")) {
      for (auto& s : asset_text::parse_sprites_at(name, f.text, fresh.palette_)) {
        s.sprite.build_tables();
        add_unique(fresh.sprites_, sprite_files, "sprite", name, s.line, std::move(s.sprite));
      }
    } else if (under(f.path, "fonts/")) {
      for (auto& g : asset_text::parse_fonts_at(name, f.text, fresh.palette_)) {
        g.font.build_tables();
        add_unique(fresh.fonts_, font_files, "font", name, g.line, std::move(g.font));
      }
    } else if (f.path == "sounds.txt") {
      for (auto& s : synthesize_sounds(name, f.text)) {
        add_unique(fresh.sounds_, sound_files, "sound", name, 0, std::move(s));
      }
    } else if (f.path == "music.txt") {
      score.emplace(name, f.text);
      for (std::size_t i = 0; i < score->size(); ++i) {
        add_unique(fresh.music_, music_files, "music", name, 0, SoundBuffer{score->name(i)});
      }
    } else {
      throw AssetError(name, 0,
                       "not a kind of asset the game knows (palette.txt, sprites/*.txt, "
                       "fonts/*.txt, sounds.txt, music.txt)");
    }
  }
  // The music still playing from the last load goes with its buffers.
  music_thread_.reset();
  palette_ = std::move(fresh.palette_);
  sprites_ = std::move(fresh.sprites_);
  fonts_ = std::move(fresh.fonts_);
  sounds_ = std::move(fresh.sounds_);
  music_ = std::move(fresh.music_);
  if (!score) return;
  std::vector<MusicThread::Piece> pieces;
  for (std::size_t i = 0; i < score->size(); ++i) {
    SoundBuffer& piece = music_.find(score->name(i))->second;
    if (rendering == MusicRendering::kBeforeReturning) {
      piece.stream = score->stream(i);
      continue;
    }
    auto flag = std::make_shared<std::atomic<bool>>(true);
    piece.rendering = flag;
    pieces.push_back({&piece, std::move(flag)});
  }
  if (!pieces.empty())
    music_thread_ = std::make_unique<MusicThread>(std::move(*score), std::move(pieces),
                                                  rendering == MusicRendering::kInBackground);
}

const Sprite* Assets::find_sprite(std::string_view name) const { return find_in(sprites_, name); }
const Font* Assets::find_font(std::string_view name) const { return find_in(fonts_, name); }
const SoundBuffer* Assets::find_sound(std::string_view name) const {
  return find_in(sounds_, name);
}
const SoundBuffer* Assets::find_music(std::string_view name) const {
  const SoundBuffer* m = find_in(music_, name);
  if (m != nullptr && !m->ready() && music_thread_) music_thread_->want(m);
  return m;
}

const Sprite& Assets::sprite(std::string_view name) const {
  if (const Sprite* s = find_sprite(name)) return *s;
  missing("sprite", name);
}
const Font& Assets::font(std::string_view name) const {
  if (const Font* f = find_font(name)) return *f;
  missing("font", name);
}
const SoundBuffer& Assets::sound(std::string_view name) const {
  if (const SoundBuffer* s = find_sound(name)) return *s;
  missing("sound", name);
}
const SoundBuffer& Assets::music(std::string_view name) const {
  if (const SoundBuffer* m = find_music(name)) return *m;
  missing("music piece", name);
}

// The name is copied before the thing moves into the map.
void Assets::add_sprite(Sprite s) {
  s.build_tables();
  sprites_.insert_or_assign(std::string(s.name), std::move(s));
}
void Assets::add_font(Font f) {
  f.build_tables();
  fonts_.insert_or_assign(std::string(f.name), std::move(f));
}
void Assets::add_sound(SoundBuffer s) {
  sounds_.insert_or_assign(std::string(s.name), std::move(s));
}
void Assets::add_music(SoundBuffer s) {
  music_.insert_or_assign(std::string(s.name), std::move(s));
}

}  // namespace glacimo
