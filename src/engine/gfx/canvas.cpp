// The canvas itself: drawing state, clearing, and the offscreen images with their targeting.
#include "engine/gfx/canvas.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/gfx/raster.hpp"

namespace glacimo {
namespace {

// Larger than any picture the game makes; refuses sizes that would exhaust memory.
constexpr int kMaxSurfaceSide = 8192;

}  // namespace

namespace {
// Images of canvases gone, for the next canvas on the thread (the next run's game in the tools
// and tests that make a game for each run), as the entity pools keep their blocks.
constexpr size_t kSpareImages = 8;
// One list per thread, so canvases on different threads share no images and need no lock.
thread_local std::vector<std::unique_ptr<Image>> t_spare_images;
}  // namespace

Canvas::Canvas(int width, int height) : frame_(width, height, opaque(kBlack)) {
  surfaces_.reserve(16);  // more than the game has at once
}

Canvas::~Canvas() {
  for (SurfaceSlot& slot : surfaces_) {
    // Images of live and freed slots alike are kept until the list is full; the rest die with
    // their slots.
    if (slot.image && t_spare_images.size() < kSpareImages)
      t_spare_images.push_back(std::move(slot.image));
  }
}

Image& Canvas::target() {
  if (target_ == kNoSurface) {
    // An owed clear must land before the caller draws, or a later settle would erase that drawing.
    settle_clear();
    return frame_;
  }
  Image* img = surface_image(target_);
  // free_surface and lose_surfaces leave target_ as it is, so the chosen surface may be gone;
  // drawing then lands in sink_.
  return img ? *img : sink_;
}

void Canvas::reset_draw_state() {
  colour_ = kWhite;
  alpha_ = 1;
  halign_ = HAlign::Center;
  valign_ = VAlign::Middle;
}

void Canvas::clear(Color c, double alpha) {
  const unsigned a = raster::opacity255(alpha);
  const Pixel p{c.r, c.g, c.b, std::uint8_t(a)};
  if (target_ == kNoSurface) {
    // The frame's clear is only noted here. A second clear replaces it at no cost, and
    // draw_backdrop can drop it when its copy covers the frame.
    clear_owed_ = true;
    owed_clear_ = p;
  } else {
    raster::fill_image(target(), p);
  }
  // A clear replaces what was there: recorded as an opaque fill when it is one.
  const Image& img = target_ == kNoSurface ? frame_ : target();
  // The corners are inclusive, hence the - 1. A translucent clear is not recorded.
  if (a == 255) record_fill(0, 0, img.width() - 1, img.height() - 1, c, a);
}

void Canvas::settle_clear() const {
  if (!clear_owed_) return;
  clear_owed_ = false;
  raster::fill_image(frame_, owed_clear_);
}

void Canvas::blit(const raster::Blit& b) {
  Image& dst = target();
  raster::blit(dst, b);
  if (log_ != nullptr && target_ == kNoSurface) log_->push_back({.blit = b});
}

void Canvas::fill_outline(const raster::RowSpans& outline, int left, int top, Color c) {
  raster::fill_spans(target(), outline, left, top, c);
  if (log_ == nullptr || target_ != kNoSurface) return;
  raster::DrawOp op;
  // The log keeps a pointer to the outline, so the outline must outlive the log's use of it.
  op.spans = &outline;
  op.x0 = left, op.y0 = top;
  op.colour = c;
  log_->push_back(op);
}

void Canvas::record_fill(int x0, int y0, int x1, int y1, Color c, unsigned alpha) {
  if (log_ == nullptr || target_ != kNoSurface) return;
  raster::DrawOp op;
  op.fill = true;
  op.x0 = x0, op.y0 = y0, op.x1 = x1, op.y1 = y1;
  op.colour = c;
  op.alpha = alpha;
  log_->push_back(op);
}

SurfaceId Canvas::create_surface(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
    return kNoSurface;
  const auto fits = [&](const std::unique_ptr<Image>& image) {
    return image && image->width() == width && image->height() == height;
  };
  SurfaceSlot* slot = nullptr;
  // The first free slot whose image already has the right size wins; otherwise the first free slot
  // is taken and its image replaced.
  for (SurfaceSlot& s : surfaces_) {
    if (s.live) continue;
    if (fits(s.image)) {
      slot = &s;
      break;
    }
    if (slot == nullptr) slot = &s;
  }
  if (slot == nullptr) {
    if (surfaces_.size() == size_t(kSurfaceSlots)) return kNoSurface;
    // Growing the vector may move the slots but not the images, which are held by pointer.
    slot = &surfaces_.emplace_back();
  } else {
    // A new generation makes ids from the slot's earlier use stop matching. The modulo keeps the
    // id built below within an int.
    slot->generation = (slot->generation + 1) % (std::numeric_limits<int>::max() / kSurfaceSlots);
  }
  if (fits(slot->image)) {
    // A reused image still holds its old picture, so it is wiped before being handed out.
    slot->image->fill(Pixel{});
  } else if (const auto spare = std::find_if(t_spare_images.begin(), t_spare_images.end(), fits);
             spare != t_spare_images.end()) {
    slot->image = std::move(*spare);
    t_spare_images.erase(spare);
    slot->image->fill(Pixel{});
  } else {
    slot->image = std::make_unique<Image>(width, height);
  }
  slot->live = true;
  const int index = int(slot - surfaces_.data());
  // Slot 3 in generation 2 gives 3 + 2 * kSurfaceSlots; surface_image gets the 3 back with % and
  // the 2 with /.
  return index + kSurfaceSlots * slot->generation;
}

bool Canvas::surface_exists(SurfaceId id) const { return surface_image(id) != nullptr; }

const Image* Canvas::surface_image(SurfaceId id) const {
  // Tested before the %, whose negative result would turn into a huge index as size_t.
  if (id < 0) return nullptr;
  const size_t index = size_t(id % kSurfaceSlots);
  if (index >= surfaces_.size()) return nullptr;
  const SurfaceSlot& slot = surfaces_[index];
  return slot.live && slot.generation == id / kSurfaceSlots ? slot.image.get() : nullptr;
}

Image* Canvas::surface_image(SurfaceId id) {
  return const_cast<Image*>(static_cast<const Canvas&>(*this).surface_image(id));
}

void Canvas::free_surface(SurfaceId id) {
  if (!surface_exists(id)) return;
  // The image stays in its slot for create_surface to reuse, so freeing returns no memory.
  surfaces_[size_t(id % kSurfaceSlots)].live = false;
}

void Canvas::lose_surfaces() {
  for (SurfaceSlot& slot : surfaces_) slot.live = false;
}

bool Canvas::set_target(SurfaceId id) {
  if (!surface_exists(id)) return false;
  // Offsets are saved only when leaving the frame. Going from one surface to another would
  // otherwise save the zeros set below and lose the frame's offset.
  if (target_ == kNoSurface) {
    saved_off_x_ = off_x_;
    saved_off_y_ = off_y_;
  }
  target_ = id;
  off_x_ = off_y_ = 0;
  return true;
}

void Canvas::reset_target() {
  // Without this return, a call while drawing to the frame would overwrite the current offset with
  // an old saved one.
  if (target_ == kNoSurface) return;
  target_ = kNoSurface;
  off_x_ = saved_off_x_;
  off_y_ = saved_off_y_;
}

void Canvas::draw_surface(SurfaceId id, double x, double y, double xscale, double yscale,
                          Color tint, double alpha) {
  const Image* img = surface_image(id);
  if (!img || id == target_) return;  // an image cannot be drawn into itself
  raster::Blit b;
  b.src = img;
  b.src_w = img->width();
  b.src_h = img->height();
  // On the frame the view offset is subtracted: x = 250 with an offset of 200 lands at 50. On a
  // surface set_target has zeroed it, so x is the surface's own pixel.
  b.x = raster::snap(x - off_x_);
  b.y = raster::snap(y - off_y_);
  b.xscale = xscale;
  b.yscale = yscale;
  b.paint = raster::Paint::Tinted;
  b.colour = tint;
  b.alpha = raster::opacity255(alpha);
  blit(b);
}

}  // namespace glacimo
