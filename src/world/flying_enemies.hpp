// The enemies that fly: bats (flying eyes in the graveyard) that cross the shaft at one
// height, and the fireballs and flying skulls that bob about their height while drifting
// sideways, trailing smoke and fire.
#pragma once

#include "world/enemy.hpp"
#include "world/solids.hpp"

namespace glacimo {

class objBlock;

class objBat : public objEnemy {
  GLACIMO_KIND(objBat, objEnemy)
 public:
  static void declare_kind(KindBuilder<objBat>& k) { k.touch<objBlock, &objBat::touch_block>(); }
  void on_create() override;
  void on_end_step() override;
  void refreshSpeed() override;
  void touch_block(objBlock& block);
};

// What the fireball and the flying skull share: the pull toward their height, and the smoke.
class objBobbing : public objEnemy {
  GLACIMO_KIND(objBobbing, objEnemy)
 public:
  double g = 0.025;  // the pull toward the creation height
  double grav = 0;   // this frame's pull
  int smoke = 0;     // frames toward the next smoke puff

 protected:
  void bob();  // the pull, unless stop-time holds it
  void puff_smoke(double depth_offset);
  const Sprite* smoke_ = nullptr;
};

class objFireball : public objBobbing {
  GLACIMO_KIND(objFireball, objBobbing)
 public:
  void on_create() override;
  void on_end_step() override;
  void on_destroy() override;  // flames; no body, no soul
  // The penguin's body burns, and the fireball goes out.
  void mark_penguin_body(objPlayer& penguin, objDeadEntity& body) override;
};

class objFlyingSkull : public objBobbing {
  GLACIMO_KIND(objFlyingSkull, objBobbing)
 public:
  double max_speed = 0.75;
  double acc = 0.025;
  double acceleration = 0;
  int fire = 0;  // frames toward the next trail of fire
  void on_create() override;
  void on_timer(int n) override;
  void on_end_step() override;
  void on_destroy() override;  // the body, then flames

 private:
  const Sprite* small_fire_ = nullptr;
};

}  // namespace glacimo
