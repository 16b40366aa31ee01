// Solid ground: the wide platforms of every row, the small platform in the middle of a wide
// gap, the moving platforms, the melting ice platform and the square blocks (the objSolid
// family), and what breaking them leaves behind: flying debris (objSolidPiece). Snow caps
// (objSnow) lie on the solids of the ice caves and follow the moving ones.
//
// A solid decorates itself one frame after it was made, once its creator has set it up; it owns
// the entities attached to it (`children`) and takes them along when it breaks in view.
#pragma once

#include <vector>

#include "engine/handle.hpp"
#include "engine/pool.hpp"
#include "world/art.hpp"
#include "world/entity.hpp"

namespace glacimo {

class objRun;
struct PlatformRow;

class objSolid : public objEntity {
  GLACIMO_KIND(objSolid, objEntity)
 public:
  static constexpr double kDepth = 0;

  PooledVector<EntityHandle> children;    // may name entities that are gone
  const Sprite* piece = nullptr;          // debris picture; none scatters no pieces
  bool smash = true;                      // breaking scatters debris and takes the children along
  const Sprite* outline_index = nullptr;  // drawn by the outline pass in its own colours

  void on_create() override;
  void on_timer(int n) override;
  void on_destroy() override;  // the break
  // The decoration pass, one frame after creation; kinds add theirs after the base's.
  virtual void decorate();
  // The row fields of the platform kinds; null for a block.
  virtual PlatformRow* row() { return nullptr; }

  void attach(const Entity& child) { children.push_back(child.handle()); }

  // The edges of the solid's box: its first and last column and row of pixels.
  double left_edge() const;
  double right_edge() const;
  double top_edge() const;
  double bottom_edge() const;

 protected:
  // The picture with its outline twin, the solid's shape from the game's geometry.
  void set_picture(Pic picture, Pic shape);
  void break_apart();  // children and debris; only while in view
  objRun* run() const;
};

// What the four platform kinds share besides the solid: the row they belong to.
struct PlatformRow {
  bool got_point = false;  // the row's point was given, or this platform gives none
  int right = 1;           // -1 the row's left platform, 1 its right one
  double sep = 0;          // distance to the next row below
  int lvl = 0;             // episode at creation
};

class objPlatform : public objSolid, public PlatformRow {
  GLACIMO_KIND(objPlatform, objSolid)
 public:
  PlatformRow* row() override { return this; }
  void on_create() override;
  void on_end_step() override;
  void on_destroy() override;
  void decorate() override;
};

class objSmallPlatform : public objSolid, public PlatformRow {
  GLACIMO_KIND(objSmallPlatform, objSolid)
 public:
  PlatformRow* row() override { return this; }
  void on_create() override;
  void decorate() override;
};

class objIcePlatform : public objSolid, public PlatformRow {
  GLACIMO_KIND(objIcePlatform, objSolid)
 public:
  PlatformRow* row() override { return this; }
  int strength_max = 0;
  int strength = 0;
  void on_create() override;
  void on_end_step() override;
};

class objMovingPlatform : public objSolid, public PlatformRow {
  GLACIMO_KIND(objMovingPlatform, objSolid)
 public:
  PlatformRow* row() override { return this; }
  double target_hspeed = 0.5;
  double k = 0.05;
  int reverse = 0;  // frames between reversals
  int timeout = 1;  // frames to the next reversal
  void on_create() override;
  void on_end_step() override;
  void on_destroy() override;
  void refreshSpeed();  // stop-time begins or ends
};

class objBlock : public objSolid {
  GLACIMO_KIND(objBlock, objSolid)
 public:
  static constexpr double kSize = 16;
  void on_create() override;
};

class objSolidPiece : public objEntity {
  GLACIMO_KIND(objSolidPiece, objEntity)
 public:
  static void declare_kind(KindBuilder<objSolidPiece>& k) {
    k.touch<objSolid, &objSolidPiece::touch_solid>();
  }
  bool destroy_on_touch = false;
  void on_create() override;
  void on_timer(int n) override;
  void touch_solid(objSolid& solid);
};

// What a solid or a hazard broken in view leaves: down columns 5 to 11 px apart across
// left..right, every 5 to 11 px from top to bottom (the ends included), a dust puff and, unless
// `piece` is null, a debris piece of that picture; the columns keep 2 px inside the view.
void scatter_debris(Entity& from, double left, double top, double right, double bottom,
                    const Sprite* piece);

// 4 to 6 flame pieces scattered up to 8 px about (x, y): what a burning thing leaves (a
// fireball or a flying skull in view, the demon penguin turning skeleton).
void scatter_flames(Entity& from, double x, double y);
// Exactly n of them.
void scatter_flames(Entity& from, double x, double y, int n);

class objSnow : public objEntity {
  GLACIMO_KIND(objSnow, objEntity)
 public:
  Ref<objSolid> parent;   // the platform it lies on
  bool is_static = true;  // stays put; otherwise it rides on its parent
  void on_create() override;
  void on_end_step() override;
};

}  // namespace glacimo
