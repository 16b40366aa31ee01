// The storage area as a folder of the POSIX file system: plain-named files, written through a
// flushed temporary file renamed over the old one.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/storage.hpp"

namespace glacimo {
namespace {

constexpr std::string_view kTempSuffix = ".tmp";

bool ends_with_temp_suffix(std::string_view name) { return name.ends_with(kTempSuffix); }

// A name the game may use: one plain file name that cannot reach outside the folder. Names
// ending in ".tmp" are kept for writes in progress.
bool safe_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return !ends_with_temp_suffix(name);
}

// Calls fsync on the folder so that a rename in it survives a power cut. File systems that
// cannot sync a folder answer EINVAL; the rename is as durable there as it can be.
bool sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(size_t(n));
  }
  return true;
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FolderStorage::FolderStorage(std::string folder) : folder_(std::move(folder)) {
  // A folder that cannot be made shows up as failing reads and writes, not as a crash.
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
}

std::string FolderStorage::path(std::string_view name) const {
  if (!safe_name(name)) return {};
  std::string p;
  p.reserve(folder_.size() + 1 + name.size());
  p.append(folder_).append("/").append(name);
  return p;
}

std::optional<std::string> FolderStorage::read(std::string_view name) const {
  if (!safe_name(name)) return std::nullopt;
  int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string contents;
  contents.reserve(size_t(st.st_size));
  char chunk[8192];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    contents.append(chunk, size_t(n));
  }
  ::close(fd);
  return contents;
}

bool FolderStorage::write(std::string_view name, std::string_view contents) {
  if (!safe_name(name)) return false;
  const std::string target = path(name);
  const std::string temp = target + std::string(kTempSuffix);

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, contents) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return sync_folder(folder_);
}

bool FolderStorage::exists(std::string_view name) const {
  return safe_name(name) && is_regular_file(path(name));
}

bool FolderStorage::remove(std::string_view name) {
  if (!safe_name(name) || !is_regular_file(path(name))) return false;
  return ::unlink(path(name).c_str()) == 0 && sync_folder(folder_);
}

bool FolderStorage::rename(std::string_view from, std::string_view to) {
  if (!safe_name(from) || !safe_name(to) || !is_regular_file(path(from))) return false;
  if (from == to) return true;
  return ::rename(path(from).c_str(), path(to).c_str()) == 0 && sync_folder(folder_);
}

std::vector<std::string> FolderStorage::find(std::string_view pattern) const {
  std::vector<std::string> names;
  if (pattern.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return names;
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!safe_name(name) || !wildcard_match(pattern, name)) continue;
    if (!is_regular_file(path(name))) continue;
    names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Greedy matching with one backtrack point: on a mismatch, the last "*" takes one more
  // character. Linear in practice, never exponential.
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace glacimo
