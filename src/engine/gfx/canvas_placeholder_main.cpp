// Temporary: the renderer's branch replaces this file.
#include "engine/gfx/canvas.hpp"
namespace glacimo {
void Backdrop::scroll() {}
Canvas::Canvas(int w, int h) : frame_(w, h) {}
void Canvas::clear(Color c, double) { frame_.fill(opaque(c)); }
void Canvas::draw_backdrop(const Backdrop&, bool) {}
void Canvas::draw_sprite(const Sprite&, double, double, const SpriteStyle&) {}
}  // namespace glacimo
namespace glacimo {
void Canvas::draw_text(double, double, std::string_view, double, double, double, double) {}
}  // namespace glacimo
