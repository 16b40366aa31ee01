// The enemies that live on platforms: crabs and blue crabs that patrol, yetis that stand, walk
// and roar, angry yetis that charge once the penguin is level with them, slimes that hop and,
// once the penguin has passed them, leave their platform to chase it, and the walrus that hops
// along whatever it stands on.
#pragma once

#include "engine/handle.hpp"
#include "world/enemy.hpp"
#include "world/solids.hpp"

namespace glacimo {

class objBlock;

// What the walking kinds share: the platform they keep to and the patrol walk.
class objWalker : public objEnemy {
  GLACIMO_KIND(objWalker, objEnemy)
 public:
  static void declare_kind(KindBuilder<objWalker>& k) {
    k.touch<objBlock, &objWalker::touch_block>();
  }
  void touch_block(objBlock& block);

 protected:
  void setup(EnemyPic look, double speed_from, double speed_to, double speed_top);
  void patrol();  // a step of the walk along the platform, turning at its ends and the sides
};

class objCrab : public objWalker {
  GLACIMO_KIND(objCrab, objWalker)
 public:
  void on_create() override;
  void on_end_step() override;
  void refreshSpeed() override;
};

class objBlueCrab : public objCrab {
  GLACIMO_KIND(objBlueCrab, objCrab)
 public:
  void on_create() override;
  void on_destroy() override;
};

class objYeti : public objWalker {
  GLACIMO_KIND(objYeti, objWalker)
 public:
  enum State { kStand = 0, kWalk = 1, kRoar = 2 };
  int state = kStand;
  void on_create() override;
  void on_timer(int n) override;
  void on_end_step() override;
  void on_animation_end() override;
  void on_destroy() override;

 private:
  const Sprite* stand_ = nullptr;
  const Sprite* run_ = nullptr;
  const Sprite* roar_ = nullptr;
};

class objAngryYeti : public objWalker {
  GLACIMO_KIND(objAngryYeti, objWalker)
 public:
  int state = 0;  // 0 stand, 1 walk
  bool running = false;
  void on_create() override;
  void on_timer(int n) override;
  void on_end_step() override;
  void on_destroy() override;

 private:
  const Sprite* stand_ = nullptr;
  const Sprite* run_ = nullptr;
};

// The hopping kinds: a push at the end of every animation cycle, then friction and gravity.
class objHopper : public objEnemy {
  GLACIMO_KIND(objHopper, objEnemy)
 public:
  double max_spd = 1;
  double pow = 1;
  double grav = 0.2;
  bool ground = false;
  bool enabled = true;  // false while the landing plays
  int mode = 0;         // 0 keeps to its platform; 2 chases the penguin

  void on_end_step() override;
  void on_animation_end() override;

 protected:
  void setup();
  // Gone past `lo` or `hi`: it turns about, its push with it, and lands that push back inside
  // (the side edges, a slime's platform).
  void bounce_within(double lo, double hi);
  virtual double hop_animation() const { return spd; }
  virtual void starts_falling() {}
  virtual void lands() {}
  virtual void hops_again() {}
  virtual void after_physics() {}
};

class objSlime : public objHopper {
  GLACIMO_KIND(objSlime, objHopper)
 public:
  static void declare_kind(KindBuilder<objSlime>& k) {
    k.touch<objBlock, &objSlime::touch_block>();
  }
  void on_create() override;
  void on_timer(int n) override;
  void on_destroy() override;  // the splatter; no body, no soul
  void refreshSpeed() override;
  void touch_block(objBlock& block);

 private:
  void starts_falling() override;
  void lands() override;
  void hops_again() override;
  void after_physics() override;
  const Sprite* walk_ = nullptr;
  const Sprite* fall_ = nullptr;
  const Sprite* land_ = nullptr;
};

class objWalrus : public objHopper {
  GLACIMO_KIND(objWalrus, objHopper)
 public:
  static constexpr int kFallingFrame = 9;
  static void declare_kind(KindBuilder<objWalrus>& k) {
    k.touch<objBlock, &objWalrus::touch_block>();
  }
  void on_create() override;
  void refreshSpeed() override;
  void touch_block(objBlock& block);

 private:
  double hop_animation() const override { return spd * 4; }
  void starts_falling() override;
};

}  // namespace glacimo
