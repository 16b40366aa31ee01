#include "world/entity.hpp"

#include "engine/assets/sprite.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "world/solids.hpp"

namespace glacimo {

bool objEntity::in_visible_band(double below) const {
  const View& v = world().view;
  return y > v.top() && y < v.bottom() + below;
}

void objDrawer::on_draw(Canvas& canvas) {
  // The outline uses the stored picture unchanged: no mirroring, scaling or rotation.
  world().each<objEntity>([&](objEntity& e) {
    if (!e.outline || !e.visible || e.sprite == nullptr || e.sprite->frame_count() == 0) return;
    canvas.draw_sprite_outline(*e.sprite, e.x + x_offset, e.y + y_offset, kBlack, e.image_index);
  });
  // The solids carry outline pictures of their own, drawn in their own colours.
  world().each<objSolid>([&](objSolid& s) {
    if (s.outline_index == nullptr || !s.visible) return;
    SpriteStyle style;
    style.frame = s.image_index;
    canvas.draw_sprite(*s.outline_index, s.x + x_offset, s.y + y_offset, style);
  });
}

}  // namespace glacimo
