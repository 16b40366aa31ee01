// A stand-in folder storage for this branch until the real one arrives: writes go to a
// temporary file that is flushed and renamed over the old one.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/storage.hpp"

namespace glacimo {

namespace {
// Keeps named files in one folder through POSIX calls. A write fills a temporary file beside the
// target, syncs it and renames it over the target, so a reader finds the old contents or the new,
// not a mixture. The helper here loops because ::write may accept fewer bytes than asked; the
// accepted part is dropped from the view before the next try. Listings go through the wildcard
// matcher at the end.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
}  // namespace

FolderStorage::FolderStorage(std::string folder) : folder_(std::move(folder)) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
}

std::optional<std::string> FolderStorage::read(std::string_view name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool FolderStorage::write(std::string_view name, std::string_view contents) {
  const std::string target = path(name);
  const std::string temporary = target + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The result is held instead of returned at once, so that the descriptor is closed on failure
  // too.
  const bool written = write_all(fd, contents) && ::fsync(fd) == 0;
  // The order matters: close runs in every case, and the rename is reached once all earlier steps
  // have succeeded. On failure the target keeps its old contents.
  if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  // Make the rename itself durable.
  if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool FolderStorage::exists(std::string_view name) const {
  std::error_code error;
  return std::filesystem::is_regular_file(path(name), error);
}

bool FolderStorage::remove(std::string_view name) { return std::remove(path(name).c_str()) == 0; }

bool FolderStorage::rename(std::string_view from, std::string_view to) {
  return std::rename(path(from).c_str(), path(to).c_str()) == 0;
}

std::vector<std::string> FolderStorage::find(std::string_view pattern) const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code overload, a folder that can't be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && wildcard_match(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FolderStorage::path(std::string_view name) const {
  return folder_ + "/" + std::string(name);
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Greedy match with backtracking to the last "*".
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and matching restarts behind it. For "a*b" and
      // "abcb", b first matches at index 1 with name left over, then resume moves to 2 and 3,
      // where the final b fits.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace glacimo
