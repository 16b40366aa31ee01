// Every picture, font, sound and music piece of the game, loaded once at start-up from the
// bundled text files of assets/:
//   palette.txt          the one palette every picture uses
//   sprites/*.txt        sprites (several per file allowed)
//   fonts/*.txt          glyph strips
//   sounds.txt           sound-effect parameter lines
//   music.txt            music note patterns
// A malformed file throws AssetError naming the file, the line and the fault.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.hpp"
#include "engine/assets/asset_error.hpp"
#include "engine/assets/font.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/gfx/color.hpp"

namespace glacimo {

// Maps the characters of sprite rows to colours; '.' is always transparent.
struct Palette {
  std::array<std::optional<Color>, 128> by_char{};
  std::map<std::string, char, std::less<>> char_by_name;
  std::optional<Color> colour(char c) const {
    auto i = static_cast<unsigned char>(c);
    return i < by_char.size() ? by_char[i] : std::nullopt;
  }
};

Palette parse_palette(std::string_view file_name, std::string_view text);
std::vector<Sprite> parse_sprites(std::string_view file_name, std::string_view text,
                                  const Palette& palette);
std::vector<Font> parse_fonts(std::string_view file_name, std::string_view text,
                              const Palette& palette);

// When the music is prepared. Each piece is made as it plays, a block at a time; preparing it
// (working out what rings over its loop's end) takes a walk through its echoing parts, so the
// game does it on a thread of its own while the logo shows; a piece played before it is ready
// starts once it is (its voice waits silently at its start and eases in), never with a gap or
// a click; a piece looked up to be played is prepared next. Tests that listen to the music
// take it at once. Tools that play one episode prepare only the pieces they look up.
enum class MusicRendering { kBeforeReturning, kInBackground, kWhenLookedUp };

class Assets {
 public:
  Assets();
  // A copy waits for the music of the original first.
  Assets(const Assets& other);
  Assets& operator=(const Assets&) = delete;
  ~Assets();  // waits for the music thread, which stops after the piece in hand

  // Loads the given files (palette first, whatever their order); throws AssetError. Every file,
  // the music's too, is read and checked before this returns, however the music is rendered.
  void load(std::span<const BundledAsset> files,
            MusicRendering music = MusicRendering::kBeforeReturning);
  void load_bundled(MusicRendering music = MusicRendering::kBeforeReturning) {
    load(bundled_assets(), music);
  }
  // Waits until every music piece is rendered (asking for those not yet asked for).
  void wait_for_music() const;

  const Palette& palette() const { return palette_; }
  // Lookups by name are for start-up and creation; keep the pointer, never look up per frame.
  const Sprite* find_sprite(std::string_view name) const;
  const Font* find_font(std::string_view name) const;
  const SoundBuffer* find_sound(std::string_view name) const;
  const SoundBuffer* find_music(std::string_view name) const;
  // As find_*, but a missing name is a programmer error: asserts with the name.
  const Sprite& sprite(std::string_view name) const;
  const Font& font(std::string_view name) const;
  const SoundBuffer& sound(std::string_view name) const;
  const SoundBuffer& music(std::string_view name) const;

  // Tests and tools add their own.
  void add_sprite(Sprite s);
  void add_font(Font f);
  void add_sound(SoundBuffer s);
  void add_music(SoundBuffer s);

 private:
  class MusicThread;
  Palette palette_;
  // std::map keeps element addresses stable, so pointers handed out stay valid.
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::map<std::string, Font, std::less<>> fonts_;
  std::map<std::string, SoundBuffer, std::less<>> sounds_;
  std::map<std::string, SoundBuffer, std::less<>> music_;
  // Renders music_ after a load in the background; stopped before music_ changes.
  std::unique_ptr<MusicThread> music_thread_;
};

}  // namespace glacimo
