// Full-view effects that fade by themselves: the flash (objFlash) and the fading line of
// text (objText).
#pragma once

#include <string_view>

#include "engine/entity.hpp"

namespace glacimo {

// Covers the view in its tint and fades out: fully opaque in its first frame with the
// defaults, gone after about eleven frames.
class objFlash : public Entity {
  GLACIMO_KIND(objFlash, Entity)
 public:
  double fade = 0.1;
  void on_create() override {
    image_alpha = 1.1;
    depth = -10000;  // over the world
  }
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
};

// A line of text in the button font near the bottom of the view, fading out; it lives until
// its screen ends.
class objText : public Entity {
  GLACIMO_KIND(objText, Entity)
 public:
  std::string_view text;  // a text of the program's own (it outlives the entity)
  double fade = 0.02;
  double yy = 0;
  void on_create() override;
  void on_end_step() override { image_alpha -= fade; }
  void on_draw(Canvas& canvas) override;
};

}  // namespace glacimo
