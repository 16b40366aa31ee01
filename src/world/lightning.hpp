// A lightning bolt (objLightning), from a lightning gem or a lightning shield's zap: it knocks
// out the enemy nearest to where it starts, wherever that enemy is, and leaves a jagged white
// bolt that stays where it struck while it fades.
#pragma once

#include <vector>

#include "engine/entity.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/handle.hpp"
#include "engine/pool.hpp"

namespace glacimo {

// Not in the shaft's sweep: it stays where it struck until it has faded.
class objLightning : public Entity {
  GLACIMO_KIND(objLightning, Entity)
 public:
  static constexpr double kDepth = -300;
  EntityHandle target;              // the enemy it struck
  double x_start = 0, y_start = 0;  // the view's top-left corner when it struck
  double fade = 0.1, alpha = 2.8;
  void on_create() override;
  void on_destroy() override;
  void on_end_step() override;
  void on_screen_end() override;
  void on_draw(Canvas& canvas) override;

  // The bolt's two jagged lines, in view pixels from (x_start, y_start): x, y pairs, one line
  // after the other, each `line_points()` pairs long.
  const PooledVector<float>& lines() const { return lines_; }
  size_t line_points() const { return lines_.size() / 4; }

 private:
  void paint(Canvas& canvas);
  void free_picture();

  PooledVector<float> lines_;
  Canvas* canvas_ = nullptr;  // where its picture lives
  SurfaceId picture_ = kNoSurface;
};

}  // namespace glacimo
