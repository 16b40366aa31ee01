// A busy scene for tests and benchmarks: balls that fly, bounce off the view's edges, bump
// into each other, animate and are drawn, with a timer each.
#pragma once

#include "engine/engine.hpp"
#include "support/test_sprites.hpp"

namespace glacimo::test {

class objBusyBall : public Entity {
  GLACIMO_KIND(objBusyBall, Entity)
 public:
  static void declare_kind(KindBuilder<objBusyBall>& k) {
    k.touch<objBusyBall, &objBusyBall::bump>();
  }
  int bumps = 0;
  void on_create() override { set_timer(0, 30); }
  void on_timer(int) override {
    image_blend = image_blend == kWhite ? Color{200, 230, 255} : kWhite;
    set_timer(0, 30);
  }
  void on_step() override {
    if (x < 0 || x > world().view.width) hspeed = -hspeed;
    if (y < 0 || y > world().view.height) vspeed = -vspeed;
  }
  void bump(objBusyBall&) { ++bumps; }
};

inline const Sprite& busy_ball_sprite() {
  static const Sprite s = sprite_of({{"..WWWW..", ".WWWWWW.", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW",
                                      "WWWWWWWW", ".WWWWWW.", "..WWWW.."},
                                     {"..WWWW..", ".WW..WW.", "WW....WW", "W......W", "W......W",
                                      "WW....WW", ".WW..WW.", "..WWWW.."}},
                                    4, 4);
  return s;
}

// n balls spread over the view with seeded random motion.
inline void fill_busy_world(Engine& engine, int n) {
  Random r(1234);
  for (int i = 0; i < n; ++i) {
    // One draw a statement, so every compiler fills the same world.
    const double by = r.random(engine.world().view.height);
    const double bx = r.random(engine.world().view.width);
    auto& b = engine.world().create<objBusyBall>(bx, by);
    b.sprite = &busy_ball_sprite();
    b.image_speed = 0.1;
    const double push = r.random_range(0.5, 2);
    b.set_motion(r.random(360), push);
    b.depth = r.irandom_range(-10, 10);
  }
}

}  // namespace glacimo::test
