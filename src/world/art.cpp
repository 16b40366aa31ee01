#include "world/art.hpp"

#include <cstdio>
#include <string>

#include "engine/entity.hpp"
#include "frame/game.hpp"
#include "frame/sound.hpp"

namespace glacimo {

namespace {

// The geometry of every role; the art follows it. Platforms are 8 px thick: icicles hang from
// 8 px below a platform's top, and a 16 px block must fit under the row above at the short
// separation of 25 px.
constexpr PictureGeometry<Pic> kPictures[] = {
    {Pic::PenguinIdle, "spr_penguin_idle", 4, 16, 16, 8, 16, {2, 3, 13, 15}},
    {Pic::PenguinRun, "spr_penguin_run", 6, 16, 16, 8, 16, {2, 3, 13, 15}},
    {Pic::PenguinJump, "spr_penguin_jump", 4, 16, 16, 8, 16, {2, 3, 13, 15}},
    {Pic::PenguinHat, "spr_penguin_hat", 4, 16, 16, 8, 16, {2, 3, 13, 15}},
    {Pic::PenguinDead, "spr_penguin_dead", 1, 16, 16, 8, 8, {2, 2, 13, 13}},
    {Pic::PlatformGrass, "spr_platform_grass", 3, 160, 8, 80, 0, {0, 0, 159, 7}},
    {Pic::PlatformCastle, "spr_platform_castle", 1, 160, 8, 80, 0, {0, 0, 159, 7}},
    {Pic::PlatformGraveyard, "spr_platform_graveyard", 2, 160, 8, 80, 0, {0, 0, 159, 7}},
    {Pic::PlatformIceRock, "spr_platform_icerock", 1, 160, 8, 80, 0, {0, 0, 159, 7}},
    {Pic::PlatformMoving, "spr_platform_moving", 1, 160, 8, 80, 0, {0, 0, 159, 7}},
    {Pic::SmallPlatform, "spr_platform_small", 2, 48, 8, 24, 0, {0, 0, 47, 7}},
    {Pic::SmallPlatformMoving, "spr_platform_small_moving", 1, 48, 8, 24, 0, {0, 0, 47, 7}},
    {Pic::SmallPlatformIceRock, "spr_platform_small_icerock", 1, 48, 8, 24, 0, {0, 0, 47, 7}},
    {Pic::IcePlatform, "spr_platform_ice", 3, 56, 8, 28, 0, {0, 0, 55, 7}},
    {Pic::Block, "spr_block", 1, 16, 16, 0, 0, {0, 0, 15, 15}},
    {Pic::BlockCastle, "spr_block_castle", 1, 16, 16, 0, 0, {0, 0, 15, 15}},
    {Pic::BlockIce, "spr_block_ice", 1, 16, 16, 0, 0, {0, 0, 15, 15}},
    {Pic::GraveStone, "spr_gravestone", 1, 16, 16, 0, 0, {0, 0, 15, 15}},
    {Pic::PiecesRock, "spr_pieces_rock", 11, 6, 6, 3, 3, {1, 1, 4, 4}},
    {Pic::PiecesIce, "spr_pieces_ice", 11, 6, 6, 3, 3, {1, 1, 4, 4}},
    {Pic::PiecesBlock, "spr_pieces_block", 11, 6, 6, 3, 3, {1, 1, 4, 4}},
    {Pic::PiecesStone, "spr_pieces_stone", 11, 6, 6, 3, 3, {1, 1, 4, 4}},
    {Pic::PiecesGrave, "spr_pieces_grave", 11, 6, 6, 3, 3, {1, 1, 4, 4}},
    {Pic::Decoration, "spr_decoration", 13, 16, 16, 8, 16, {2, 2, 13, 15}},
    {Pic::SnowCap, "spr_snowcap", 3, 16, 6, 0, 3, {0, 0, 15, 5}},
    {Pic::Sign, "spr_sign", 4, 24, 24, 12, 24, {4, 4, 19, 23}},
    {Pic::Cloud, "spr_cloud", 3, 48, 20, 24, 10, {0, 0, 47, 19}},
    {Pic::Moon, "spr_moon", 1, 32, 32, 16, 16, {0, 0, 31, 31}},
    {Pic::Door, "spr_door", 1, 24, 32, 12, 32, {0, 0, 23, 31}},
    {Pic::Dust, "spr_dust", 5, 12, 12, 6, 6, {2, 2, 9, 9}},
    {Pic::Sparkle, "spr_sparkle", 4, 8, 8, 4, 4, {1, 1, 6, 6}},
    {Pic::BigDust, "spr_bigdust", 6, 24, 24, 12, 12, {2, 2, 21, 21}},
    {Pic::HitEffect, "spr_hiteffect", 4, 16, 16, 8, 8, {1, 1, 14, 14}},
    {Pic::Skull, "spr_skull", 1, 32, 32, 16, 16, {0, 0, 31, 31}},
    // The shields sit round the penguin, whose feet are their origin.
    {Pic::Shield, "spr_shield", 8, 24, 24, 12, 20, {3, 3, 20, 20}},
    {Pic::Armour, "spr_armour", 24, 24, 24, 12, 20, {3, 3, 20, 20}},
    {Pic::LightningShield, "spr_lightningshield", 8, 24, 24, 12, 20, {3, 3, 20, 20}},
    {Pic::LightningCharge, "spr_lightningcharge", 6, 8, 8, 4, 4, {1, 1, 6, 6}},
    // Hung from its top, 8 px below the platform's top edge.
    {Pic::Icicle, "spr_icicle", 4, 8, 16, 4, 0, {2, 0, 5, 11}},
};

const auto& table() {
  static const PictureTable all(kPictures);
  return all;
}

// has_assets comes before assets(), so the reference is taken only when there is something to
// refer to.
const Assets* assets_of(const Entity& e) {
  const Engine& g = e.engine();
  return g.has_assets() ? &g.assets() : nullptr;
}

}  // namespace

// Needs no entity and ignores the assets, so the shape is the same whether or not the art is
// there.
const Sprite& stand_in(Pic p) { return table().stand_in(p); }

const Sprite* picture(const Entity& e, Pic p) { return table().picture(e, p); }

const Sprite* outline_picture(const Entity& e, Pic p) {
  const Assets* a = assets_of(e);
  if (a == nullptr) return nullptr;
  // The longest name in the table, spr_platform_small_icerock, takes 35 bytes with its suffix and
  // end mark. A name over 55 characters would be cut short and the lookup would then use the wrong
  // name.
  char name[64];
  std::snprintf(name, sizeof name, "%s_outline", table().name(p));
  return a->find_sprite(name);
}

const Sprite* find_picture(const Entity& e, std::string_view name) {
  const Assets* a = assets_of(e);
  return a != nullptr ? a->find_sprite(name) : nullptr;
}

const SoundBuffer* find_sound(const Entity& e, std::string_view name) {
  const Assets* a = assets_of(e);
  return a != nullptr ? a->find_sound(name) : nullptr;
}

const SoundBuffer* find_music(const Entity& e, std::string_view name) {
  const Assets* a = assets_of(e);
  return a != nullptr ? a->find_music(name) : nullptr;
}

// A missing sound gives an empty handle. The volume can be set only once the sound has started, as
// it goes by the voice's handle; at 1 that step is left out.
VoiceHandle play_effect(Game& game, const SoundBuffer* sound, double volume) {
  if (sound == nullptr) return {};
  VoiceHandle h = play_sound(game, *sound);
  if (volume != 1) set_sound_volume(game, h, volume);
  return h;
}

}  // namespace glacimo
