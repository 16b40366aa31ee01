// The ice caves' icicles (objIcicle): they hang under the platforms, shake when the penguin
// passes below, drop, and shatter on the ground; a falling one knocks out an enemy it lands on
// and kills a penguin that has no star and no shield. A protected penguin breaks a hanging one
// by touching it.
#pragma once

#include "world/entity.hpp"

namespace glacimo {

class objEnemy;
class objPlayer;
class objSolid;

class objIcicle : public objEntity {
  GLACIMO_KIND(objIcicle, objEntity)
 public:
  static void declare_kind(KindBuilder<objIcicle>& k);
  static constexpr double kDepth = 1;  // just behind the platforms it hangs from
  static constexpr int kCleanUpTimer = 0;
  bool wobble = false;     // shaking before the drop
  double wobble_time = 0;  // shaking countdown
  bool falling = false;
  double length = 0;  // how far below it the penguin sets it off, px
  double max_vspeed = 5;
  bool smash = true;  // its removal shatters it into ice pieces
  void on_create() override;
  void on_destroy() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;

 private:
  void touch_solid(objSolid& s);
  void touch_enemy(objEnemy& e);
  void touch_player(objPlayer& p);
  void hit_effect_toward(const Entity& other);
};

// The icicles a platform of the ice caves hangs under itself when it decorates: up to `count`
// of them, at multiples of 5 px across, each set off from `length` px below.
void hang_icicles(objSolid& platform, int count, double length);

}  // namespace glacimo
