// Temporary: a plain folder storage so the desktop backend links; the storage branch's
// folder_storage.cpp replaces this file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/storage.hpp"

namespace glacimo {

namespace fs = std::filesystem;

// Keeps named files in one folder using the standard library alone. Paths are built in one place,
// writes go through a temporary file that is renamed over the target, and listings are filtered by
// a recursive wildcard matcher. File system errors from the error code overloads become false or
// an empty result.
FolderStorage::FolderStorage(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
}

std::string FolderStorage::path(std::string_view name) const {
  return (fs::path(folder_) / std::string(name)).string();
}

std::optional<std::string> FolderStorage::read(std::string_view name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file yields an empty string, which callers can tell apart from the nullopt of a file
  // that can't be opened.
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FolderStorage::write(std::string_view name, std::string_view contents) {
  const std::string tmp = path(name) + ".tmp";
  {
    // The inner block ends the stream's life, so its buffer is flushed and the file closed before
    // the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(contents.data(), std::streamsize(contents.size()))) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path(name), ec);
  return !ec;
}

bool FolderStorage::exists(std::string_view name) const {
  std::error_code ec;
  return fs::is_regular_file(path(name), ec);
}

bool FolderStorage::remove(std::string_view name) {
  std::error_code ec;
  // False covers both a missing file and a failed removal.
  return fs::remove(path(name), ec);
}

bool FolderStorage::rename(std::string_view from, std::string_view to) {
  std::error_code ec;
  fs::rename(path(from), path(to), ec);
  return !ec;
}

std::vector<std::string> FolderStorage::find(std::string_view pattern) const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    const std::string n = e.path().filename().string();
    if (e.is_regular_file() && wildcard_match(pattern, n)) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool wildcard_match(std::string_view p, std::string_view n) {
  if (p.empty()) return n.empty();
  // A star first tries to match nothing, then swallows one character and stays in place. "*b"
  // against "ab" fails as "b" against "ab", then succeeds once the a is swallowed.
  if (p[0] == '*')
    return wildcard_match(p.substr(1), n) || (!n.empty() && wildcard_match(p, n.substr(1)));
  return !n.empty() && p[0] == n[0] && wildcard_match(p.substr(1), n.substr(1));
}

}  // namespace glacimo
