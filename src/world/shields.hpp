// The penguin's protections: the plain shield of the start-of-run upgrade, the armour plate
// that circles it, and the lightning shield it earns from the charges a lightning bolt leaves
// behind (the creator counts them and draws them round the penguin). Each shield sits on its
// target and takes one hit for it; the hit test breaks every active shield at once.
#pragma once

#include "engine/handle.hpp"
#include "world/entity.hpp"

namespace glacimo {

class objPlayer;

class objShield : public objEntity {
  GLACIMO_KIND(objShield, objEntity)
 public:
  EntityHandle target;  // the entity it protects
  bool active = true;   // protects now, and is drawn
  int recharge = 0;     // frames until it comes back after breaking; 0: it goes
  void on_create() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
  // A hit was taken.
  virtual void breakShield();

 protected:
  // Onto the target, `in_front` depth units in front of it; false when the target is gone.
  bool follow_target(double in_front);
};

// The armour plate: behind the penguin in the frames where it passes round its back.
class objArmour : public objShield {
  GLACIMO_KIND(objArmour, objShield)
 public:
  int minimum = 8, maximum = 19;  // the frames drawn behind the target
  void on_create() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
};

class objLightningShield : public objShield {
  GLACIMO_KIND(objLightningShield, objShield)
 public:
  bool zap = false;  // zaps nearby enemies now and then
  int timeout_start = 400, timeout_add = 60;
  int timeout = 400;              // frames until the next zap
  double zap_distance = 50;       // px
  double radius = 50, alpha = 0;  // the forming glow
  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
};

// Counts the charges the penguin catches and turns enough of them into a lightning shield.
class objLightningShieldCreator : public objEntity {
  GLACIMO_KIND(objLightningShieldCreator, objEntity)
 public:
  EntityHandle target;
  int charge = 0, max_charge = 5;
  double angle = 0, rot = 4;  // degrees, for the charges drawn round the penguin
  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
};

// A charge flying home to the penguin from an enemy a bolt struck.
class objLightningCharge : public objEntity {
  GLACIMO_KIND(objLightningCharge, objEntity)
 public:
  static void declare_kind(KindBuilder<objLightningCharge>& k);
  double max_spd = 4, increase = 0.1;
  void on_create() override;
  void on_end_step() override;

 private:
  void touch_player(objPlayer& penguin);
};

// Any shield at all on the penguin (the icicles ask).
bool any_shield(const World& w);
// Every shield on the world takes a hit at once; false when there was none.
bool break_every_shield(World& w);

// The shields the penguin starts a run with, by the upgrades owned; an armour plate on it.
void give_start_shields(objPlayer& penguin);
void give_armour(objPlayer& penguin);

}  // namespace glacimo
