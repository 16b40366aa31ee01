#include "world/entity.hpp"

#include <utility>

#include "engine/assets/sprite.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "world/enemy.hpp"
#include "world/icicles.hpp"
#include "world/solids.hpp"

namespace glacimo {

bool objEntity::in_visible_band(double below) const {
  const View& v = world().view;
  return y > v.top() && y < v.bottom() + below;
}

namespace {
// The strong outline's outer ring round everything that hurts: a hot orange that holds against
// every episode's backdrop and is worn by nothing the penguin can collect.
constexpr Color kWarning{240, 96, 40};

bool outlined(const objEntity& e) {
  return e.outline && e.visible && e.sprite != nullptr && e.sprite->frame_count() != 0;
}

// A second ring, one pixel beyond the black one: the outline moved a pixel each way.
void draw_warning_ring(Canvas& canvas, const objEntity& e, double x, double y) {
  if (!outlined(e)) return;
  for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    canvas.draw_sprite_outline(*e.sprite, x + dx, y + dy, kWarning, e.image_index);
}
}  // namespace

void objDrawer::on_draw(Canvas& canvas) {
  // With the strong outline, what hurts gets its warning ring first, under every black outline.
  if (game(*this).options.strong_outline) {
    auto ring = [&](const objEntity& e) {
      draw_warning_ring(canvas, e, e.x + x_offset, e.y + y_offset);
    };
    world().each<objEnemy>(ring);
    world().each<objIcicle>(ring);
  }
  // The outline uses the stored picture unchanged: no mirroring, scaling or rotation.
  world().each<objEntity>([&](objEntity& e) {
    if (!outlined(e)) return;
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
