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

// The warning ring: the picture as it is drawn (mirrored, scaled), in one colour, moved up to
// two pixels each way, so that a two-pixel band stands round the dark edge of its art.
constexpr std::pair<int, int> kRingSteps[] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-1, -1}, {1, -1},
                                              {-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1},  {0, 1}};

void draw_warning_ring(Canvas& canvas, const Sprite* sprite, double x, double y,
                       const SpriteStyle& style) {
  if (sprite == nullptr || sprite->frame_count() == 0) return;
  for (auto [dx, dy] : kRingSteps)
    canvas.draw_sprite_flat(*sprite, x + dx, y + dy, kWarning, style);
}
}  // namespace

void objDrawer::on_draw(Canvas& canvas) {
  // With the strong outline, what hurts gets its warning ring first, under every black outline.
  if (game(*this).options.strong_outline) {
    world().each<objEnemy>([&](const objEnemy& e) {
      if (!e.visible) return;
      SpriteStyle style;
      style.frame = e.image_index;
      style.xscale = e.image_xscale * e.right;
      style.yscale = e.image_yscale;
      draw_warning_ring(canvas, e.sprite, e.x + e.drawn_offset_x() + x_offset,
                        e.y + e.drawn_offset_y() + y_offset, style);
    });
    world().each<objIcicle>([&](const objIcicle& e) {
      SpriteStyle style;
      style.frame = e.image_index;
      if (e.visible) draw_warning_ring(canvas, e.sprite, e.x + x_offset, e.y + y_offset, style);
    });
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
