// The pickups: what the penguin collects by touching it. The episode's currency (objCoin, with
// its red, blue and big variants), the ice caves' big ruby, the gold key that unlocks the castle
// and the nine power-ups. Every pickup has one action, collect, which the penguin's touch runs
// right before the pickup is removed. The row generator places spawners (objRandomPickup) that
// become currency or whichever power-up the run's pacing makes due.
#pragma once

#include "world/entity.hpp"

namespace glacimo {

class objPlayer;
class objRun;

// The currency's looks; each episode draws its own currency in each of them.
enum class CoinLook { Plain, Red, Blue, Big, DoubleSoul, Count };

class objPickup : public objEntity {
  GLACIMO_KIND(objPickup, objEntity)
 public:
  static constexpr double kDepth = -1;  // in front of the platforms, behind the enemies
  static void declare_kind(KindBuilder<objPickup>& k);
  void on_create() override;
  // The penguin touched it; it is removed right after.
  virtual void collect(objPlayer& /*penguin*/) {}

 private:
  void touch_player(objPlayer& penguin);
};

// One unit of the episode's currency, or two, three, five or six in its variants.
class objCoin : public objPickup {
  GLACIMO_KIND(objCoin, objPickup)
 public:
  double value = 1;
  CoinLook look = CoinLook::Plain;
  void on_create() override;
  void on_destroy() override;
  void collect(objPlayer& penguin) override;
  // Wears a look of the episode's currency (and its animation speed).
  void wear(CoinLook l);
};

class objBigRuby : public objPickup {
  GLACIMO_KIND(objBigRuby, objPickup)
 public:
  double value = 5;
  void on_create() override;
  void on_destroy() override;
  void collect(objPlayer& penguin) override;
};

class objGoldKey : public objPickup {
  GLACIMO_KIND(objGoldKey, objPickup)
 public:
  void on_create() override;
  void on_destroy() override;
  void collect(objPlayer& penguin) override;
};

// The power-ups: each leaves a hit effect where it was, however it goes.
class objPowerUpPickup : public objPickup {
  GLACIMO_KIND(objPowerUpPickup, objPickup)
 public:
  void on_destroy() override;

 protected:
  // The power-up sound, and the run's count of power-ups.
  void count_powerup();
};

class objStar : public objPowerUpPickup {
  GLACIMO_KIND(objStar, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

class objLightningGem : public objPowerUpPickup {
  GLACIMO_KIND(objLightningGem, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

class objFreeze : public objPowerUpPickup {
  GLACIMO_KIND(objFreeze, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

class objBubble : public objPowerUpPickup {
  GLACIMO_KIND(objBubble, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

class objMagnet : public objPowerUpPickup {
  GLACIMO_KIND(objMagnet, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

class objSlowmo : public objPowerUpPickup {
  GLACIMO_KIND(objSlowmo, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

class objPlasmaballs : public objPowerUpPickup {
  GLACIMO_KIND(objPlasmaballs, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

class objDoubleSouls : public objPowerUpPickup {
  GLACIMO_KIND(objDoubleSouls, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

class objBomb : public objPowerUpPickup {
  GLACIMO_KIND(objBomb, objPowerUpPickup)
 public:
  void on_create() override;
  void collect(objPlayer& penguin) override;
};

// Not a pickup: on its creation it becomes the power-up the run's pacing makes due, or a coin
// (perhaps a red, blue or big one), and is gone.
class objRandomPickup : public objEntity {
  GLACIMO_KIND(objRandomPickup, objEntity)
 public:
  void on_create() override;
};

// The power-up combo counts the effects running at once; the run keeps its best.
void raise_powerup_combo(objPlayer& penguin);
// An effect that raised the combo has ended: the best is kept first, then the combo drops.
void lower_powerup_combo(const Entity& any);

// The ice caves' and the castle's currency looks by episode (1..4; others take the first).
const Sprite* coin_picture(const Entity& e, int lvl, CoinLook look);

}  // namespace glacimo
