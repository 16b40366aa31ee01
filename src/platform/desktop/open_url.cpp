#include "platform/desktop/open_url.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace glacimo {

namespace {

constexpr std::string_view kSchemes[] = {"https://", "http://", "mailto:"};

bool executable_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

void write_errno(int fd) {
  const int e = errno;
  [[maybe_unused]] const ssize_t n = ::write(fd, &e, sizeof e);
}

}  // namespace

std::string find_program(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return executable_file(program) ? program : "";
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.append("/").append(program);
    if (executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

bool openable_url(std::string_view url) {
  bool scheme = false;
  for (std::string_view s : kSchemes)
    if (url.size() > s.size() && url.substr(0, s.size()) == s) scheme = true;
  if (!scheme) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
  return true;
}

bool launch_detached(const std::string& program, const std::string& argument) {
  // Everything the child needs is ready before the fork: after it, only calls that are safe in
  // a copy of a program with other threads (the audio's).
  const std::string path = find_program(program);
  if (path.empty()) return false;
  char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(argument.c_str()),
                        nullptr};
  // The pipe closes on a successful exec; a failed one sends its errno.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    // The child only forks the program and leaves, so the program is nobody's child to reap.
    ::close(report[0]);
    const pid_t grandchild = ::fork();
    if (grandchild < 0) {
      write_errno(report[1]);
      ::_exit(1);
    }
    if (grandchild > 0) ::_exit(0);
    ::setsid();
    ::execv(path.c_str(), argv);
    write_errno(report[1]);
    ::_exit(127);
  }
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return false;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool open_url_on_desktop(const std::string& url) {
  return openable_url(url) && launch_detached("xdg-open", url);
}

}  // namespace glacimo
