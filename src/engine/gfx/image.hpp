// The engine's pictures are the platform's RGBA pictures; a palette colour made opaque.
#pragma once

#include "engine/gfx/color.hpp"
#include "platform/picture.hpp"

namespace glacimo {

constexpr Pixel opaque(Color c) { return {c.r, c.g, c.b, 255}; }

}  // namespace glacimo
