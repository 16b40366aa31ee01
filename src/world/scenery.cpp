#include "world/scenery.hpp"

#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/easing.hpp"
#include "world/art.hpp"
#include "world/episode_shaft.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {
constexpr double kBendBack = 0.3;    // bend frames per frame on the way back
constexpr double kBendingSpeed = 2;  // brushed faster than this, a decoration bends
constexpr double kCloudDrift = 0.1;  // px per frame either way
constexpr double kCloudDepthSpread = 75;
constexpr double kMoonAlpha = 0.25;
constexpr double kMoonTop = 64;     // below the view's top edge at the start
constexpr double kMoonRise = 0.01;  // px per metre of depth
constexpr double kUpright = (objDetail::kBendFrames - 1) / 2.0;
}  // namespace

// --- objDetail ------------------------------------------------------------------------------

void objDetail::on_create() {
  sprite = picture(*this, Pic::Decoration);
  image_speed = 0;
  bend = image_index_target = kUpright;
  depth = kDepth;
  set_timer(0, 1);
}

void objDetail::on_timer(int n) {
  if (n == 0) bend = image_index_target = kUpright;
}

void objDetail::on_end_step() {
  bend = approach(bend, image_index_target, kBendBack);
  // While bent it draws its own turned outline; upright the outline pass draws it.
  outline = bend == image_index_target;
}

void objDetail::touch_entity(objEntity& other) {
  if (std::fabs(other.hspeed) > kBendingSpeed) bend = other.hspeed > 0 ? kBendFrames - 1 : 0;
}

void objDetail::on_draw(Canvas& canvas) {
  if (sprite == nullptr) return;
  SpriteStyle style;
  style.frame = image_index;
  // Bent toward the side the brushing entity went, turning about its foot.
  style.angle = (kUpright - bend) * kBendAngle;
  if (!outline) {
    static constexpr double kNudges[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& n : kNudges)
      canvas.draw_sprite_flat(*sprite, x + n[0], y + n[1], kBlack, style);
  }
  canvas.draw_sprite(*sprite, x, y, style);
}

// --- objSign, objDoor -----------------------------------------------------------------------

void objSign::on_create() {
  outline = false;
  image_speed = 0;
  sprite = picture(*this, Pic::Sign);
  depth = kDepth;
}

void objSign::on_draw(Canvas& canvas) {
  if (sprite == nullptr) return;
  // The sign picture has one post per episode, whichever side of the gap it stands.
  SpriteStyle style;
  style.frame = episode_shaft(game().state.lvl).look;
  canvas.draw_sprite(*sprite, x, y, style);
}

void objDoor::on_create() {
  sprite = picture(*this, Pic::Door);
  image_speed = 0;
  depth = kDepth;
}

// --- Background -----------------------------------------------------------------------------

void objBackgroundEntity::on_create() { p = 2; }

void objCloud::on_create() {
  objBackgroundEntity::on_create();
  Random& r = game().random();
  sprite = picture(*this, Pic::Cloud);
  image_speed = 0;
  image_index = double(r.irandom(stand_in(Pic::Cloud).frame_count() - 1));
  hspeed = r.random_range(-kCloudDrift, kCloudDrift);
  outline = false;
  const double d = r.random(kCloudDepthSpread);
  depth = kDepth + d;
  image_blend = merge_colour(kWhite, world().backdrop.clear, d / 100);
  p = 2;
  if (episode_shaft(game().state.lvl).dark_clouds) {
    image_blend = kInk;
    image_alpha = 0.5;
  }
}

void objMoon::on_create() {
  sprite = picture(*this, Pic::Moon);
  image_alpha = kMoonAlpha;
  image_speed = 0;
  image_index = 0;
  depth = kDepth;
}

void objMoon::on_end_step() {
  const objRun* level = find_run(*this);
  y = world().view.top() + kMoonTop - (level != nullptr ? level->distance : 0) * kMoonRise;
}

}  // namespace glacimo
