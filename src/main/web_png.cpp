// Pictures as PNG files in the browser: the browser's own encoder (a canvas' toDataURL) in
// place of libpng, written through a temporary file renamed into place like every save.
#include <emscripten.h>

#include "engine/gfx/canvas.hpp"
#include "platform/web/web_storage.hpp"

namespace glacimo {
namespace {

// The formatter would split JavaScript's === and !==: the page script keeps its own layout.
// clang-format off
// 1 when the file is in place. toDataURL is the one synchronous encoder a page has.
EM_JS(int, glacimo_js_save_png, (const void* pixels, int w, int h, const char* path), {
  try {
    var name = UTF8ToString(path);
    var canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    var ctx = canvas.getContext('2d');
    var img = ctx.createImageData(w, h);
    img.data.set(HEAPU8.subarray(pixels, pixels + w * h * 4));
    ctx.putImageData(img, 0, 0);
    var url = canvas.toDataURL('image/png');
    var b64 = url.substring(url.indexOf(',') + 1);
    var bin = atob(b64);
    var bytes = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
    var tmp = name + '.tmp';
    FS.writeFile(tmp, bytes);
    FS.rename(tmp, name);
    return 1;
  } catch (e) {
    try {
      FS.unlink(UTF8ToString(path) + '.tmp');
    } catch (e2) {
    }
    return 0;
  }
});
// clang-format on

}  // namespace

bool save_png(const Image& image, const std::string& path) {
  if (image.empty() || path.empty()) return false;
  const bool ok =
      glacimo_js_save_png(image.data(), image.width(), image.height(), path.c_str()) != 0;
  if (ok) request_save_sync();
  return ok;
}

}  // namespace glacimo
