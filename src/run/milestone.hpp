// objMilestone: a depth marker in the shaft at the depth of an earlier run ("best distance",
// "last go"), its text at the left edge while it is in view.
#pragma once

#include <string>

#include "engine/entity.hpp"
#include "engine/gfx/color.hpp"

namespace glacimo {

class objMilestone : public Entity {
  GLACIMO_KIND(objMilestone, Entity)
 public:
  static constexpr double kDepth = -900;
  std::string text;
  Color colour = kWhite;
  void on_create() override { depth = kDepth; }
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
};

}  // namespace glacimo
