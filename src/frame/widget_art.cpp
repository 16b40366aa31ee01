/*
 * Finds sprites and sounds by name, and gives each widget role a picture and a fixed geometry.
 * widget_picture() asks the loaded assets and may return null, while widget_mask() returns a
 * sprite built from the table here and needs no assets. Both use the role as an index into the
 * same table order.
 */
#include "frame/widget_art.hpp"

#include <array>

#include "frame/game.hpp"
#include "frame/sound.hpp"

namespace glacimo {

namespace {

struct Geometry {
  WidgetPic pic;
  const char* name;
  int frames, width, height, origin_x, origin_y;
};
constexpr Geometry kGeometry[] = {
    {WidgetPic::TickBox, "spr_tickbox", 3, 14, 14, 7, 7},
    {WidgetPic::SliderTrack, "spr_slider_track", 2, 4, 6, 0, 3},
    {WidgetPic::SliderEnd, "spr_slider_end", 2, 3, 6, 1, 3},
    {WidgetPic::SliderKnob, "spr_slider_knob", 2, 8, 12, 4, 6},
    {WidgetPic::PauseButton, "spr_pause_button", 4, 20, 20, 10, 10},
    {WidgetPic::JumpButton, "spr_jump_button", 4, 40, 24, 20, 12},
    {WidgetPic::MusicButton, "spr_music_button", 4, 16, 16, 8, 8},
    {WidgetPic::SocialButton, "spr_social", 4, 16, 16, 8, 8},
    {WidgetPic::ShopTab, "spr_shop_tab", 2, 28, 18, 14, 0},
};
// Row i must describe role i, because lookups cast the role to an index. A swapped or missing row
// stops the build instead of giving a widget another one's name and size.
constexpr bool in_role_order() {
  for (size_t i = 0; i < std::size(kGeometry); ++i)
    if (kGeometry[i].pic != WidgetPic(i)) return false;
  return std::size(kGeometry) == size_t(WidgetPic::Count);
}
static_assert(in_role_order(), "one row for every widget picture, in the roles' order");

// Built once, on the first call, and kept until the program ends, so pointers to its sprites stay
// valid.
const std::array<Sprite, size_t(WidgetPic::Count)>& stand_ins() {
  static const auto made = [] {
    std::array<Sprite, size_t(WidgetPic::Count)> s;
    for (size_t i = 0; i < s.size(); ++i) {
      const Geometry& g = kGeometry[i];
      s[i].name = g.name;
      s[i].width = g.width;
      s[i].height = g.height;
      s[i].origin_x = g.origin_x;
      s[i].origin_y = g.origin_y;
      // The box's far edges are the last pixel, not one past it: a picture 14 wide spans 0 to 13.
      s[i].box = {0, 0, g.width - 1, g.height - 1};
      s[i].frames.assign(size_t(g.frames), Image());
    }
    return s;
  }();
  return made;
}

}  // namespace

const Sprite* find_sprite(const Game& game, std::string_view name) {
  return game.has_assets() ? game.assets().find_sprite(name) : nullptr;
}

const SoundBuffer* find_sound(const Game& game, std::string_view name) {
  return game.has_assets() ? game.assets().find_sound(name) : nullptr;
}

// Lets callers pass a find_sound result unchecked. The dereferenced argument selects the overload
// from sound.hpp, so this does not call itself.
void play_sound(Game& game, const SoundBuffer* sound) {
  if (sound != nullptr) play_sound(game, *sound);
}

const Sprite* widget_picture(const Game& game, WidgetPic pic) {
  return find_sprite(game, kGeometry[size_t(pic)].name);
}

const Sprite& widget_mask(WidgetPic pic) { return stand_ins()[size_t(pic)]; }

}  // namespace glacimo
