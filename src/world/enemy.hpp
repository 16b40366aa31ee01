// The enemy base objEnemy: the fields every enemy and hazard has, the knock-out that runs
// whenever one is removed in play (a tumbling body and, with the soul upgrade, a dropped
// soul), the speed refresh through which freeze and stop-time reach every enemy, the
// sparkles of a frozen enemy and the enemy's drawing. Also the enemies' picture table: every
// enemy picture's geometry lives here, so that the shapes that decide play never hang on the
// art (a missing picture gets a stand-in that collides the same and draws nothing).
#pragma once

#include <string_view>

#include "engine/handle.hpp"
#include "world/entity.hpp"

namespace glacimo {

class objRun;
class objDeadEntity;
class objPlayer;
class objSolid;
struct Sprite;

enum class EnemyPic {
  Crab,
  BlueCrab,
  YetiStand,
  YetiRun,
  YetiRoar,
  AngryYetiStand,
  AngryYetiRun,
  SlimeWalk,
  SlimeFall,
  SlimeLand,
  SlimeDeath,
  Walrus,
  Bat,
  FlyingEye,
  SpikeyBall,
  Fireball,
  FlyingSkull,
  SpikeyBlock,
  Spikes,
  Flame,
  Smoke,
  FireballSmall,
  SlimePieces,
  SlimeSkull,
  DemonIdle,
  DemonRun,
  DemonJump,
  SkeletonIdle,
  SkeletonRun,
  SkeletonJump,
  PenguinBurning,
  Count
};

// The picture of a role: the asset, or its stand-in. Never null.
const Sprite* enemy_picture(const Entity& e, EnemyPic p);
// The stand-in alone, used as the collision shape.
const Sprite& enemy_shape(EnemyPic p);

class objEnemy : public objEntity {
  GLACIMO_KIND(objEnemy, objEntity)
 public:
  static constexpr double kDepth = -2;  // in front of the platforms, behind the penguin
  static constexpr int kSparkleTimer = 5;
  static void declare_kind(KindBuilder<objEnemy>& k);

  bool freeze = false;     // a freeze effect slows it
  double spd = 0;          // its own speed, px per frame
  double spd_plus = 0;     // the freeze's change of speed, in -spd..0
  bool can_die = true;     // false: a hazard that only hurts
  int right = 1;           // facing and walking direction; the horizontal mirror
  EntityHandle killer;     // who knocked it out, when the penguin did
  Ref<objSolid> platform;  // a ground enemy's platform, which it keeps to (set by its maker)

  void on_create() override;
  void on_destroy() override;  // the knock-out
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;

  // Freeze and stop-time begin or end: the speed state is worked out afresh.
  virtual void refreshSpeed();
  // The penguin's hit test, once a frame while they touch.
  void touch_player(objPlayer& penguin);
  // What this enemy's kill does to the body the penguin leaves (a fling, flames); nothing for
  // most.
  virtual void mark_penguin_body(objPlayer& /*penguin*/, objDeadEntity& /*body*/) {}

  objRun* run() const;
  double drawn_offset_x() const;
  double drawn_offset_y() const;

 protected:
  // The picture and its collision shape together.
  void set_picture(EnemyPic p);
  // The knock-out of the base: the body and the soul, both only in view.
  void knock_out();
  // Moves on at `v` px per frame the way it faces, turning 8 px in from either side edge
  // (walkers on their patrol, bats across the shaft).
  void move_turning_at_sides(double v);
  // Gone past `lo` or `hi` on its walk at `v` px per frame: it turns about and stands a step
  // back inside (the side edges, a walker's platform).
  void turn_within(double lo, double hi, double v);
  // Met a block: back to where it was before this frame's move, and about turn (walkers,
  // slimes and bats).
  void step_back_and_turn();
};

// A frozen enemy's change of speed: slower with the freeze upgrade, never below standing.
double freeze_slowdown(double spd, int freezespeed);

// Every enemy's refreshSpeed, after a freeze or stop-time began or ended.
void refresh_every_enemy(World& w);

// The body of a knocked-out enemy or of the penguin, `lift` px above it, flying 1.5 px per frame
// sideways toward `side` (-1 or 1) and 2.5 px per frame up. `side` 0 picks one at random.
objDeadEntity& make_body(Entity& from, int side, double lift = 0);

// Which way a body flies: the way `self` moves, else the way `other` moves, else at random.
int body_side(const Entity& self, const Entity* other, Random& r);

}  // namespace glacimo
