// The base of every world entity (objEntity), with the fields the outline pass and stop-time
// rely on, and the outline pass itself (objDrawer), which gives world entities their one-pixel
// black outline by drawing their silhouettes behind them.
#pragma once

#include "engine/entity.hpp"
#include "frame/game.hpp"

namespace glacimo {

class objEntity : public Entity {
  GLACIMO_KIND(objEntity, Entity)
 public:
  bool outline = true;  // the outline pass draws a black outline around it
  // Motion and animation saved while stop-time holds the entity.
  double previous_hspeed = 0, previous_vspeed = 0;
  double previous_image_speed = 0;
  int timestop = 0;  // 1 while stop-time holds it

  Game& game() const { return glacimo::game(*this); }
  // y below the view's top edge and above its bottom edge + `below`: where breaking, knock-outs
  // and flames show.
  bool in_visible_band(double below) const;
};

// Drawn behind the world entities (high depth): black silhouettes of every outlined entity,
// moved one pixel each way, then the solids' own outline pictures.
class objDrawer : public Entity {
  GLACIMO_KIND(objDrawer, Entity)
 public:
  static constexpr double kDepth = 1000;  // behind every world entity
  double x_offset = 0, y_offset = 0;
  void on_create() override { depth = kDepth; }
  void on_draw(Canvas& canvas) override;
};

}  // namespace glacimo
