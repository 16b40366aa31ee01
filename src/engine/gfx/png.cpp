// Writing images as PNG files with libpng, through a temporary file renamed into place, or as
// PNG bytes in memory for the storage to write.
#include "engine/gfx/png.hpp"

#include <png.h>

#include <cstdio>
#include <string>

#include "engine/gfx/canvas.hpp"

namespace glacimo {
namespace {

static_assert(sizeof(Pixel) == 4, "rows are handed to libpng as RGBA bytes");

void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void flush_nothing(png_structp) {}

// Kept apart so that nothing with a destructor lives across the setjmp. Into the file, or
// else appended to `out`.
bool write_png(png_structp png, png_infop info, std::FILE* f, std::string* out,
               const Image& image) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (f != nullptr)
    png_init_io(png, f);
  else
    png_set_write_fn(png, out, append_bytes, flush_nothing);
  png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Pixel art scaled up: most rows repeat the row above, which the "up" filter turns into
  // zeros that the quickest compression packs as well as the slowest would.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    png_write_row(png, reinterpret_cast<png_const_bytep>(image.row(y)));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool save_png(const Image& image, const std::string& path) {
  if (image.empty() || path.empty()) return false;
  char tmp[4096];
  if (std::snprintf(tmp, sizeof tmp, "%s.tmp", path.c_str()) >= int(sizeof tmp)) return false;
  std::FILE* f = std::fopen(tmp, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && write_png(png, info, f, nullptr, image);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(f) != 0) ok = false;
  if (std::fclose(f) != 0) ok = false;
  if (ok && std::rename(tmp, path.c_str()) != 0) ok = false;
  if (!ok) std::remove(tmp);
  return ok;
}

bool encode_png(const Image& image, std::string& out) {
  out.clear();
  if (image.empty()) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = info && write_png(png, info, nullptr, &out, image);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return ok;
}

}  // namespace glacimo
