/*
 * Writes the player's exports as new dated files, and finds and reads files from the player's
 * folders. An export goes through save_to_documents, which asks user_folder for the place, hands
 * the text to write_new_file and turns its path or reason into a message. Reading takes two
 * separate calls: a search yields a path or an empty string, and read_file_at loads one path
 * within a size limit. Failed system calls come back as text or empty strings, and no state is
 * kept between calls.
 */
#include "platform/desktop/desktop_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/desktop/desktop_share.hpp"
#include "platform/storage.hpp"

namespace glacimo {

namespace {

// Only taken names use up tries; any other failure to open ends the search at once.
constexpr int kMostTries = 100000;

// write may take only part of the bytes, so the view shrinks by what went out until it is empty. A
// result of 0 counts as failure, as retrying it could loop forever.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(size_t(put));
  }
  return true;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string leaf_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

std::string local_date() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  // This preset date remains if localtime_r fails.
  char text[16] = "1970-01-01";
  if (localtime_r(&t, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string write_new_file(const std::string& folder, std::string_view stem, std::string_view date,
                           std::string_view contents, std::string* why) {
  if (folder.empty()) {
    if (why) *why = "there is no folder to put it in";
    return {};
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string base = folder + "/" + std::string(stem) + "-" + std::string(date);
  for (int n = 1; n <= kMostTries; ++n) {
    const std::string path = base + (n > 1 ? "-" + std::to_string(n) : "") + ".txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (why) *why = std::strerror(errno);
      return {};
    }
    // fsync brings out write errors that could otherwise surface only after success was reported.
    const bool written = write_all(fd, contents) && ::fsync(fd) == 0;
    // Taken before close and unlink, which may change errno.
    const int saved_errno = errno;
    if (::close(fd) == 0 && written) return path;
    ::unlink(path.c_str());
    if (why) *why = std::strerror(saved_errno != 0 ? saved_errno : EIO);
    return {};
  }
  if (why) *why = "every name is taken";
  return {};
}

std::string newest_file(std::span<const std::string> folders, std::string_view pattern) {
  std::string best;
  std::filesystem::file_time_type best_time{};
  for (const std::string& folder : folders) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (!wildcard_match(pattern, name) || !it->is_regular_file(error)) continue;
      const auto time = it->last_write_time(error);
      if (error) continue;
      // On equal times the greater name wins ("a-2.txt" over "a-1.txt"), so the result does not
      // depend on the order in which a folder lists its files.
      if (best.empty() || time > best_time || (time == best_time && name > leaf_of(best))) {
        best = it->path().string();
        best_time = time;
      }
    }
  }
  return best;
}

OutsideFile read_file_at(const std::string& path, std::size_t max_bytes) {
  OutsideFile file;
  file.name = leaf_of(path);
  // O_NONBLOCK keeps open from waiting for a writer when the path is a named pipe; the fstat below
  // then turns the pipe away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    file.problem = std::string("cannot be read: ") + std::strerror(errno);
    return file;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    file.problem = "is not a file";
  } else if (std::size_t(st.st_size) > max_bytes) {
    file.problem = "is larger than " + std::to_string(max_bytes >> 20) + " MB";
  } else {
    char buf[65536];
    while (file.problem.empty()) {
      const ssize_t got = ::read(fd, buf, sizeof buf);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) file.problem = std::string("cannot be read: ") + std::strerror(errno);
      if (got <= 0) break;
      file.contents.append(buf, size_t(got));
      // Checked again because the file may have grown since fstat.
      if (file.contents.size() > max_bytes) {
        file.problem = "is larger than " + std::to_string(max_bytes >> 20) + " MB";
      }
    }
  }
  ::close(fd);
  // A read that failed midway must not pass on the part it got.
  if (!file.problem.empty()) file.contents.clear();
  return file;
}

ShareResult save_to_documents(std::string_view stem, std::string_view contents) {
  const std::string folder = user_folder("DOCUMENTS", "Documents");
  std::string why;
  const std::string path = write_new_file(folder, stem, local_date(), contents, &why);
  if (path.empty()) {
    return {false, "Your progress could not be saved in " + folder_for_the_player(folder) + " (" +
                       why + ")."};
  }
  return {true, "Your progress is saved as " + path + "."};
}

std::string newest_in_documents_or_downloads(std::string_view pattern) {
  const std::string folders[] = {user_folder("DOCUMENTS", "Documents"),
                                 user_folder("DOWNLOAD", "Downloads")};
  return newest_file(folders, pattern);
}

std::string folder_for_the_player(const std::string& folder) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return folder;
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (folder == h) return "~";
  // The slash test keeps sibling folders apart: with home "/home/u", "/home/u/Docs" becomes
  // "~/Docs" but "/home/u2" stays as it is.
  if (folder.size() > h.size() && folder.compare(0, h.size(), h) == 0 && folder[h.size()] == '/')
    return "~" + folder.substr(h.size());
  return folder;
}

}  // namespace glacimo
