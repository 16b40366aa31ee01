#include "world/lightning.hpp"

#include <cmath>
#include <numbers>

#include "engine/det_math.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "world/angles.hpp"
#include "world/art.hpp"
#include "world/enemy.hpp"
#include "world/flash.hpp"
#include "world/particles.hpp"
#include "world/run.hpp"
#include "world/shields.hpp"

namespace glacimo {

namespace {

constexpr double kStep = 8;        // px between the bolt's points
constexpr double kOvershoot = 32;  // the bolt reaches past its enemy
constexpr double kDustChance = 50, kDustSpread = 32;
constexpr double kSparkChance = 15, kSparkSpread = 16;
constexpr double kJitter = 5;  // px each bend of a line may stray
constexpr int kLines = 2;

}  // namespace

void objLightning::on_create() {
  World& w = world();
  Game& g = game(*this);
  Random& r = g.random();
  depth = kDepth;
  x_start = w.view.left();
  y_start = w.view.top();
  fade = 0.1;
  alpha = 2.8;

  objEnemy* enemy = w.nearest<objEnemy>(x, y);
  if (enemy == nullptr) {
    destroy();
    return;
  }
  // Where the enemy was, before its knock-out.
  const double ex = enemy->x, ey = enemy->y;
  const double a = direction_rad(x, y, ex, ey);
  const double length = det::hypot(ex - x, ey - y) + kOvershoot;
  target = enemy->handle();
  if (g.state.lightningshield) w.create<objLightningCharge>(ex, ey);
  enemy->destroy();
  w.create<objFlash>();
  if (objRun* lv = find_run(*this)) lv->lightningkills += 1;

  // The path, with dust and sparks along it. An enemy far below the view is struck all the
  // same, but the path ends once it has left the view: nothing beyond would show.
  const Sprite* spark = picture(*this, Pic::HitEffect);
  const View& v = w.view;
  auto in_view = [&v](double px, double py) {
    return px > v.left() - kOvershoot && px < v.right() + kOvershoot && py > v.top() - kOvershoot &&
           py < v.bottom() + kOvershoot;
  };
  int points = 0;
  for (double along = 0; along < length; along += kStep, ++points) {
    const double px = x + along * det::cos(a), py = y - along * det::sin(a);
    if (points > 0 && !in_view(px, py)) break;
    if (points == 0) continue;
    if (chance(r, kDustChance)) {
      const double dx = r.random_range(-kDustSpread, kDustSpread);
      const double dy = r.random_range(-kDustSpread, kDustSpread);
      const double slow = r.random_range(0.25, 1);
      auto& dust = w.create<objDust>(px + dx, py + dy);
      dust.depth = depth;
      dust.image_speed *= slow;
    }
    if (chance(r, kSparkChance)) {
      const double dx = r.random_range(-kSparkSpread, kSparkSpread);
      const double dy = r.random_range(-kSparkSpread, kSparkSpread);
      auto& s = w.create<objDust>(px + dx, py + dy);
      s.sprite = spark;
    }
  }

  // Two jagged lines through the path; the last point stays put, at the enemy.
  lines_.reserve(size_t(points) * 2 * kLines);
  for (int line = 0; line < kLines; ++line) {
    for (int i = 0; i < points; ++i) {
      const double along = i * kStep;
      double px = x + along * det::cos(a), py = y - along * det::sin(a);
      if (i + 1 < points) {
        const double jx = r.random_range(-kJitter, kJitter);
        const double jy = r.random_range(-kJitter, kJitter);
        px += jx;
        py += jy;
      }
      lines_.push_back(float(px - x_start));
      lines_.push_back(float(py - y_start));
    }
  }
}

void objLightning::on_end_step() {
  alpha -= fade;
  if (alpha < 0) destroy();
}

void objLightning::paint(Canvas& canvas) {
  if (picture_ == kNoSurface || !canvas.surface_exists(picture_)) {
    objRun* lv = find_run(*this);
    picture_ = lv != nullptr
                   ? lv->take_bolt_picture(canvas)
                   : canvas.create_surface(int(world().view.width), int(world().view.height));
  }
  canvas_ = &canvas;
  if (!canvas.set_target(picture_)) return;
  canvas.clear(kBlack, 0);
  const size_t n = line_points();
  for (int line = 0; line < kLines; ++line) {
    const float* p = lines_.data() + size_t(line) * n * 2;
    // Each line starts where the bolt does.
    double fx = x - x_start, fy = y - y_start;
    for (size_t i = 0; i < n; ++i) {
      canvas.draw_line(fx, fy, p[2 * i], p[2 * i + 1], kWhite, 1);
      fx = p[2 * i];
      fy = p[2 * i + 1];
    }
  }
  canvas.reset_target();
}

void objLightning::on_draw(Canvas& canvas) {
  // The picture is drawn once, and again whenever the display has lost it.
  if (picture_ == kNoSurface || !canvas.surface_exists(picture_)) paint(canvas);
  canvas.draw_surface(picture_, x_start, y_start, 1, 1, kWhite, std::min(alpha, 1.0));
}

void objLightning::free_picture() {
  if (canvas_ != nullptr && picture_ != kNoSurface) {
    objRun* lv = find_run(*this);
    if (lv != nullptr && lv->alive())
      lv->keep_bolt_picture(*canvas_, picture_);
    else
      canvas_->free_surface(picture_);
  }
  picture_ = kNoSurface;
  canvas_ = nullptr;
}

void objLightning::on_destroy() { free_picture(); }

void objLightning::on_screen_end() {
  // The run frees what it keeps at the screen's end too, perhaps before this bolt's turn.
  if (canvas_ != nullptr && picture_ != kNoSurface) canvas_->free_surface(picture_);
  picture_ = kNoSurface;
  canvas_ = nullptr;
}

}  // namespace glacimo
