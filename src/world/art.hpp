// The run's pictures and sounds by role. Every picture the shaft's rules depend on has its
// geometry here (size, origin, collision box, frame count); when the assets lack a picture, a
// stand-in with that geometry and empty frames takes its place, so the run plays exactly the
// same before and after the art is in, and the missing picture simply draws nothing.
//
// Look pictures up when an entity is created and keep the pointer; never per frame.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

#include "engine/assets/sprite.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/kind.hpp"

namespace glacimo {

class Entity;
class Game;

enum class Pic {
  PenguinIdle,
  PenguinRun,
  PenguinJump,
  PenguinHat,
  PenguinDead,
  PlatformGrass,
  PlatformCastle,
  PlatformGraveyard,
  PlatformIceRock,
  PlatformMoving,
  SmallPlatform,
  SmallPlatformMoving,
  SmallPlatformIceRock,
  IcePlatform,
  Block,
  BlockCastle,
  BlockIce,
  GraveStone,
  PiecesRock,
  PiecesIce,
  PiecesBlock,
  PiecesStone,
  PiecesGrave,
  Decoration,
  SnowCap,
  Sign,
  Cloud,
  Moon,
  Door,
  Dust,
  Sparkle,
  BigDust,
  HitEffect,
  Skull,
  Shield,
  Armour,
  LightningShield,
  LightningCharge,
  Icicle,
  Count
};

// The picture for a role: the asset, or its stand-in. Never null.
const Sprite* picture(const Entity& e, Pic p);
// The stand-in alone: the geometry the game gives the role, used as collision mask so that
// the shapes that decide play do not hang on the art.
const Sprite& stand_in(Pic p);
// The black outline twin of a solid's picture ("<name>_outline"); null when the assets lack it.
const Sprite* outline_picture(const Entity& e, Pic p);
// A picture outside the table (pickups, enemies, overlays of later parts); null when missing.
const Sprite* find_picture(const Entity& e, std::string_view name);

// A row of a picture table: a role, its picture's name and the geometry the game gives it; the
// art follows the geometry.
template <typename Role>
struct PictureGeometry {
  Role id;
  const char* name;
  int frames, width, height, origin_x, origin_y;
  PixelBox box;
};

// A picture table with a row for every role up to Role::Count, in the roles' order, and the
// stand-in of every row: frames of no pixels, so that a missing picture animates and collides
// like the picture and draws nothing. The run's pictures (Pic) and the enemies' (EnemyPic) each
// have one.
template <typename Role, size_t N>
class PictureTable {
 public:
  explicit PictureTable(const PictureGeometry<Role> (&rows)[N]) : rows_(rows) {
    static_assert(N == size_t(Role::Count), "every role needs its geometry");
    for (size_t i = 0; i < N; ++i) {
      const PictureGeometry<Role>& g = rows[i];
      assert(g.id == Role(i) && "the picture table is out of order");
      Sprite& s = stand_ins_[i];
      s.name = g.name;
      s.width = g.width;
      s.height = g.height;
      s.origin_x = g.origin_x;
      s.origin_y = g.origin_y;
      s.box = g.box;
      s.frames.assign(size_t(g.frames), Image());
    }
  }
  const char* name(Role r) const { return rows_[size_t(r)].name; }
  const Sprite& stand_in(Role r) const { return stand_ins_[size_t(r)]; }
  // The asset of the role's name, or the stand-in. Never null.
  const Sprite* picture(const Entity& e, Role r) const {
    if (const Sprite* s = find_picture(e, name(r))) return s;
    return &stand_in(r);
  }

 private:
  const PictureGeometry<Role>* rows_;
  std::array<Sprite, N> stand_ins_;
};

const SoundBuffer* find_sound(const Entity& e, std::string_view name);
const SoundBuffer* find_music(const Entity& e, std::string_view name);
// Plays a sound at soundvolume x volume; nothing for a missing sound.
VoiceHandle play_effect(Game& game, const SoundBuffer* sound, double volume = 1);

}  // namespace glacimo
