// Particles that show something and go away by themselves: the dust puff objDust (also the
// sparkles, big dust, flames and other puffs, by the picture its creator gives it), which
// freezes with the world under stop-time, and the hit effect objHitEffect.
#pragma once

#include "world/entity.hpp"

namespace glacimo {

class objDust : public objEntity {
  GLACIMO_KIND(objDust, objEntity)
 public:
  static constexpr double kDepth = -5;
  void on_create() override;
  void on_timer(int n) override;
  void on_animation_end() override { destroy(); }
  void refreshSpeed();  // stop-time begins or ends
};

class objHitEffect : public objEntity {
  GLACIMO_KIND(objHitEffect, objEntity)
 public:
  static constexpr double kDepth = -20;
  void on_create() override;
  void on_animation_end() override { destroy(); }
};

}  // namespace glacimo
