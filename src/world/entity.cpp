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
  // The silhouette uses the stored picture unchanged: no mirroring, scaling or rotation.
  static constexpr double kNudges[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  world().each<objEntity>([&](objEntity& e) {
    if (!e.outline || !e.visible || e.sprite == nullptr || e.sprite->frame_count() == 0) return;
    SpriteStyle style;
    style.frame = e.image_index;
    for (const auto& n : kNudges)
      canvas.draw_sprite_flat(*e.sprite, e.x + n[0] + x_offset, e.y + n[1] + y_offset, kBlack,
                              style);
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
