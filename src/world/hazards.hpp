// The hazards, which the penguin cannot stomp: the spikey ball that swings on a chain round its
// anchor, the spikey block that charges sideways at the penguin below it, and the floor spikes.
#pragma once

#include "world/enemy.hpp"

namespace glacimo {

class objSpikeyBall : public objEnemy {
  GLACIMO_KIND(objSpikeyBall, objEnemy)
 public:
  static constexpr int kBall = 0, kLink = 1, kAnchor = 2;  // frames
  static constexpr double kLinkStep = 8, kFirstLink = 4;
  double origin_x = 0, origin_y = 0;
  double angle = 0;     // degrees counter-clockwise
  double rotation = 0;  // degrees per frame
  double length = 40;   // of the chain, px
  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
  void on_destroy() override;  // ball, links and anchor fall apart; no soul
  // The penguin's body is flung along the swing.
  void mark_penguin_body(objPlayer& penguin, objDeadEntity& body) override;
  void place();  // on the chain at `angle`
};

// The anchor left where a knocked-out spikey ball hung.
class objSpikeyBallOrigin : public objEntity {
  GLACIMO_KIND(objSpikeyBallOrigin, objEntity)
 public:
  void on_create() override;
};

// A hazard that breaks into debris like a block.
class objBreakingHazard : public objEnemy {
  GLACIMO_KIND(objBreakingHazard, objEnemy)
 public:
  void on_destroy() override;
};

class objSpikeyBlock : public objBreakingHazard {
  GLACIMO_KIND(objSpikeyBlock, objBreakingHazard)
 public:
  static constexpr double kCharge = 0.25;  // px per frame per frame
  double acceleration = 0;
  bool ready = false;
  int recovery = 0;  // frames of rest after a collision
  int timeout = 0;
  void on_create() override;
  void on_end_step() override;
};

class objSpikes : public objBreakingHazard {
  GLACIMO_KIND(objSpikes, objBreakingHazard)
 public:
  void on_create() override;
};

}  // namespace glacimo
