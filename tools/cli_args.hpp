// Strict reading of the tools' command lines: every number whole and within its range, every
// flag known, every value present, every output file writable. Whatever a tool cannot use stops
// it with a message naming the argument before it plays a single frame.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace glacimo::cli {

// Why `text` is not a whole decimal number within lo..hi (e.g. "\"10x\" is not a whole number",
// "\"5\" is not in 1..4"); empty when it is one, and then `out` holds it. No sign but a leading
// '-', no spaces, no suffix, nothing truncated: "4294967297" is no int.
template <typename T>
requires std::is_integral_v<T> std::string read_whole(std::string_view text, T lo, T hi, T& out);

extern template std::string read_whole<int>(std::string_view, int, int, int&);
extern template std::string read_whole<std::uint64_t>(std::string_view, std::uint64_t,
                                                      std::uint64_t, std::uint64_t&);

// Why no file can be written at `path` (a missing folder, a folder in the way, no permission);
// empty when one can. It tries for real: creates and removes `path` + ".tmp", the name the PNG
// writer uses on its way to `path`.
std::string cannot_write(const std::string& path);

// A command line that cannot be used; what() is "ARGUMENT: why".
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The exit status of a tool whose command line cannot be used.
inline constexpr int kUsageStatus = 2;

// Walks the arguments after the program's name; every reader throws UsageError.
class Args {
 public:
  Args(int argc, char** argv) : argc_(argc), argv_(argv) {}

  bool done() const { return next_ >= argc_; }
  std::string_view next() { return argv_[next_++]; }

  // The value after `flag`, which must be there, be no other flag and not be empty.
  std::string_view value(std::string_view flag);

  // The value after `flag` read as a whole number within lo..hi.
  template <typename T>
  T whole(std::string_view flag, T lo, T hi) {
    T out{};
    if (std::string why = read_whole(value(flag), lo, hi, out); !why.empty()) fail(flag, why);
    return out;
  }

  [[noreturn]] static void fail(std::string_view argument, std::string_view why);

 private:
  int argc_;
  char** argv_;
  int next_ = 1;
};

// Prints "TOOL: ARGUMENT: why" and the usage line to stderr; returns kUsageStatus.
int report_usage(const char* tool, const char* usage, const UsageError& e);

}  // namespace glacimo::cli
