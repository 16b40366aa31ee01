// Loading every asset at start-up: the palette first, then the sprites, the glyph strips, the
// sounds and the music; and the lookups by name the game makes while it creates things.
#include "engine/assets/assets.hpp"

#include <cstdio>
#include <cstdlib>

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

void Assets::load(std::span<const BundledAsset> files) {
  const BundledAsset* palette_file = nullptr;
  for (const BundledAsset& f : files) {
    if (f.path == kPalette) palette_file = &f;
  }
  if (!palette_file) throw AssetError(shown(kPalette), 0, "the palette is missing");

  // Everything goes into a fresh set first, so a fault leaves the loaded assets untouched.
  Assets fresh;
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
      for (auto& m : synthesize_music(name, f.text)) {
        add_unique(fresh.music_, music_files, "music", name, 0, std::move(m));
      }
    } else {
      throw AssetError(name, 0,
                       "not a kind of asset the game knows (palette.txt, sprites/*.txt, "
                       "fonts/*.txt, sounds.txt, music.txt)");
    }
  }
  *this = std::move(fresh);
}

const Sprite* Assets::find_sprite(std::string_view name) const { return find_in(sprites_, name); }
const Font* Assets::find_font(std::string_view name) const { return find_in(fonts_, name); }
const SoundBuffer* Assets::find_sound(std::string_view name) const {
  return find_in(sounds_, name);
}
const SoundBuffer* Assets::find_music(std::string_view name) const { return find_in(music_, name); }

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
