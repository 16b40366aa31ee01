/*
 * Pools the view-sized pictures of lightning bolts and looks up the run for other entities. A
 * picture's id leaves its slot when taken and comes back through keep_bolt_picture; the slots hold
 * ids of one canvas at a time.
 */
#include "world/run.hpp"

#include "engine/world.hpp"

namespace glacimo {

objRun* find_run(const Entity& any) { return any.world().first_alive<objRun>(); }

SurfaceId objRun::take_bolt_picture(Canvas& canvas) {
  if (bolt_canvas_ == &canvas) {
    for (SurfaceId& kept : bolt_pictures_) {
      if (kept == kNoSurface || !canvas.surface_exists(kept)) continue;
      const Image* image = canvas.surface_image(kept);
      if (image->width() != int(world().view.width) || image->height() != int(world().view.height))
        continue;
      const SurfaceId id = kept;
      // Emptying the slot hands the picture to the caller, so two bolts never draw into the same
      // one.
      kept = kNoSurface;
      return id;
    }
  }
  return canvas.create_surface(int(world().view.width), int(world().view.height));
}

void objRun::keep_bolt_picture(Canvas& canvas, SurfaceId picture) {
  if (picture == kNoSurface) return;
  // An id means something only to the canvas that made it, so the old canvas's pictures go before
  // the switch.
  if (bolt_canvas_ != &canvas) {
    free_bolt_pictures();
    bolt_canvas_ = &canvas;
  }
  for (SurfaceId& kept : bolt_pictures_) {
    if (kept == kNoSurface) {
      kept = picture;
      return;
    }
  }
  // All four slots are taken, so a fifth picture is freed.
  canvas.free_surface(picture);
}

void objRun::free_bolt_pictures() {
  for (SurfaceId& kept : bolt_pictures_) {
    if (bolt_canvas_ != nullptr && kept != kNoSurface) bolt_canvas_->free_surface(kept);
    kept = kNoSurface;
  }
  bolt_canvas_ = nullptr;
}

double run_time_bonus(const Entity& any) {
  const RunStats* s = run_stats(any);
  // 200 seconds of play give 0.2.
  return s != nullptr ? s->time * 0.001 : 0;
}

}  // namespace glacimo
