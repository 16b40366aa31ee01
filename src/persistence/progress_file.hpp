// The progress file a player carries to another machine or to the browser: one text file
// holding several save files. Its first line names the game and the format's version; then each
// file has a header line with its name, its length and its CRC-32, followed by its contents in
// base64 on lines of their own; a last line counts the files. A changed byte, a cut file or a
// file of another version is found before anything of it is used.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glacimo {

inline constexpr int kProgressFormat = 1;

struct CarriedFile {
  std::string name;
  std::string contents;
};

// CRC-32 as zip and PNG use it (reflected, polynomial 0xEDB88320).
std::uint32_t crc32_of(std::string_view bytes);

std::string write_progress_file(std::span<const CarriedFile> files);

// The files of a progress file, in the order it holds them; or, when the file is not one this
// game reads whole, nothing and a few words for the player on what is wrong.
struct ProgressRead {
  bool ok = false;
  std::vector<CarriedFile> files;
  std::string why;
};
ProgressRead read_progress_file(std::string_view text);

}  // namespace glacimo
