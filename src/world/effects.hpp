// What the power-ups set going: the freeze (the view stops scrolling, enemies slow down),
// stop-time (enemies, dust and moving platforms stand still), the magnet that pulls coins (the
// power-up, the weak lasting magnet of the upgrade and the invisible soul suck), double souls
// and the plasma balls that circle the penguin. The bomb's explosion is in explosion.hpp.
#pragma once

#include "engine/handle.hpp"
#include "world/entity.hpp"

namespace glacimo {

class objEnemy;
class objPlayer;

// The freeze, stop-time and double souls are not in the shaft: no sweep takes them away.
class objFreezeEffect : public Entity {
  GLACIMO_KIND(objFreezeEffect, Entity)
 public:
  static constexpr double kDepth = -700;
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
};

class objStopTimeEffect : public Entity {
  GLACIMO_KIND(objStopTimeEffect, Entity)
 public:
  static constexpr double kDepth = -700;
  int timeout = 0;      // the whole duration, frames
  bool raised = false;  // it raised the power-up combo, and lowers it when it ends
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
};

class objMagnetEffect : public objEntity {
  GLACIMO_KIND(objMagnetEffect, objEntity)
 public:
  static constexpr double kDepth = -11;  // just in front of the penguin
  enum class Use { PowerUp, Upgrade, SoulSuck };
  double strength = 1;
  double pull = 60;  // px
  EntityHandle target;
  Use use = Use::PowerUp;
  bool raised = false;  // a power-up that raised the combo lowers it when it ends
  void on_create() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
  // How far it reaches, and what it adds to a coin's speed each frame.
  double reach() const { return pull + 20 * strength; }
  double push() const { return 0.2 + strength / 10; }
};

class objDoubleSoulsEffect : public Entity {
  GLACIMO_KIND(objDoubleSoulsEffect, Entity)
 public:
  void on_create() override;
  void on_timer(int n) override;
};

class objPlasmaball : public objEntity {
  GLACIMO_KIND(objPlasmaball, objEntity)
 public:
  static void declare_kind(KindBuilder<objPlasmaball>& k);
  static constexpr double kDepth = -12;
  double angle = 0;    // degrees round the target
  double radius = 16;  // px
  double rotate = 3;   // degrees per frame
  EntityHandle target;
  double k = 0.4;         // how closely it follows its place on the circle
  bool particles = true;  // bursts into pieces when it goes
  void on_create() override;
  void on_destroy() override;
  void on_end_step() override;
  void on_animation_end() override;
  void on_draw(Canvas& canvas) override;

 private:
  void touch_enemy(objEnemy& e);
};

// Magnets that the shaft makes on its own: the lasting weak magnet of the magnet upgrade, and
// the short invisible soul suck after a knock-out.
objMagnetEffect& make_upgrade_magnet(objPlayer& penguin);
void make_soul_suck(Entity& at, objPlayer& penguin);

// The plasma-balls power-up and the demon's plasma: the old balls go without bursting, and
// 2 + plasmaballs new ones circle the penguin, evenly spaced from a random start.
void surround_with_plasma(Entity& at, objPlayer& penguin);

// Every entity that stop-time holds (enemies, dust, moving platforms) looks again.
void refresh_stopped_world(World& w);

}  // namespace glacimo
