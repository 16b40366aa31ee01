// PNG bytes in memory, for a storage that writes them itself (save_png, in canvas.hpp, writes
// a file). Desktop only: the browser encodes with its own encoder.
#pragma once

#include <string>

#include "engine/gfx/image.hpp"

namespace glacimo {

// The image as a PNG file's bytes into `out`, encoded as save_png encodes; false, and `out`
// empty, on any failure.
bool encode_png(const Image& image, std::string& out);

}  // namespace glacimo
