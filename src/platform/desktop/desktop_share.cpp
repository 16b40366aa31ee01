/*
 * Shares a text through the clipboard and a picture as a numbered copy in a folder, and works out
 * where the player's folders are. The folder lookups run xdg-user-dir in a child process and fall
 * back to places under HOME when its answer is of no use. share_on_desktop does not look up the
 * folder itself: its caller passes one in, along with the clipboard function. It then builds one
 * message from both results, while the ok flag speaks for the text alone.
 */
#include "platform/desktop/desktop_share.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/desktop/open_url.hpp"

namespace glacimo {

namespace {

constexpr int kMostTries = 100000;

// The first line `program arg` prints, run without a shell; empty if it cannot be run, fails
// or prints nothing.
std::string first_line_of(const std::string& program, const char* arg) {
  // Everything the child needs is ready before the fork (the audio runs on another thread).
  const std::string path = find_program(program);
  if (path.empty()) return {};
  char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(arg), nullptr};
  int out[2];
  // O_CLOEXEC closes both pipe ends when the child runs the program; the dup2 copy on standard
  // output does not inherit the flag and stays open.
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  // Between fork and execv the child makes only async-signal-safe calls, because another thread
  // may have held a lock, such as the allocator's, at the moment of the fork.
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    ::execv(path.c_str(), argv);
    ::_exit(127);
  }
  ::close(out[1]);
  // The write end is already closed here, which the read loop needs as well: while the parent held
  // it open, read would never report the end.
  if (child < 0) {
    ::close(out[0]);
    return {};
  }
  std::string text;
  char buf[512];
  // Bounds what a talkative program can make us store; the read end is closed before waitpid, so a
  // child still writing fails instead of blocking forever.
  while (text.size() < 8192) {
    const ssize_t got = ::read(out[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buf, size_t(got));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return text.substr(0, text.find('\n'));
}

// A lone "/" is kept, as stripping it would leave an empty path.
std::string without_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool copy_into(int from, int to) {
  char buf[65536];
  while (true) {
    const ssize_t got = ::read(from, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // write may take less than asked: if 4096 of 65536 bytes go out, the next round starts at buf
    // + 4096.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buf + done, size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
    }
  }
}

// The folder as the player knows it: the home folder written "~".
std::string for_the_player(const std::string& folder) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return folder;
  const std::string h = without_slash(home);
  if (folder == h) return "~";
  if (folder.size() > h.size() && folder.compare(0, h.size(), h) == 0 && folder[h.size()] == '/')
    return "~" + folder.substr(h.size());
  return folder;
}

}  // namespace

std::string pictures_folder() {
  const char* home_env = std::getenv("HOME");
  const std::string home = home_env != nullptr ? without_slash(home_env) : "";
  const std::string named = without_slash(first_line_of("xdg-user-dir", "PICTURES"));
  // xdg-user-dir answers with the home folder itself when the kind is not set up, so that answer
  // counts as none. Both sides have lost their trailing slashes, which makes the comparison hold.
  if (!named.empty() && named[0] == '/' && named != home) return named;
  if (home.empty()) return {};
  return home + "/Pictures";
}

std::string user_folder(const char* kind, const char* usual) {
  const char* home_env = std::getenv("HOME");
  const std::string home = home_env != nullptr ? without_slash(home_env) : "";
  const std::string named = without_slash(first_line_of("xdg-user-dir", kind));
  if (!named.empty() && named[0] == '/' && named != home) return named;
  if (home.empty()) return {};
  std::error_code error;
  const std::string there = home + "/" + usual;
  // Unlike pictures_folder, this falls back to home when the usual folder does not exist.
  return std::filesystem::is_directory(there, error) ? there : home;
}

std::string copy_picture(const std::string& source, const std::string& folder,
                         std::string_view stem) {
  if (folder.empty()) return {};
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return {};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::string made;
  // Counts from 1 on each call, so with "-1" and "-2" taken the copy becomes "-3". O_EXCL makes
  // the check and the claim one step.
  for (int n = 1; n <= kMostTries; ++n) {
    const std::string path = folder + "/" + std::string(stem) + "-" + std::to_string(n) + ".png";
    const int to = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (to < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    const bool copied = copy_into(from, to);
    // Closed before the test, so the descriptor is released after a failed copy too; a failing
    // close also discards the file.
    const bool closed = ::close(to) == 0;
    if (copied && closed) {
      made = path;
    } else {
      ::unlink(path.c_str());
    }
    break;
  }
  ::close(from);
  return made;
}

ShareResult share_on_desktop(const std::string& text, const std::string& image_path,
                             const std::string& pictures, std::string_view stem,
                             bool (*set_clipboard)(const std::string& text)) {
  ShareResult result;
  result.ok = set_clipboard(text);
  result.message =
      result.ok ? "The text is copied to the clipboard." : "The text could not be copied.";
  if (image_path.empty()) return result;
  const std::string copy = copy_picture(image_path, pictures, stem);
  if (copy.empty()) {
    result.message += " The picture could not be copied to " + for_the_player(pictures) + ".";
    return result;
  }
  // The path was built as folder + "/" + name, so a slash is always found.
  const size_t slash = copy.rfind('/');
  result.message += " The picture is in " + for_the_player(copy.substr(0, slash)) + " as " +
                    copy.substr(slash + 1) + ".";
  return result;
}

}  // namespace glacimo
