/*
 * Turns command-line text into checked values, and a failure into one message that names the
 * argument. read_whole and cannot_write report a problem as text and return an empty string on
 * success, so the caller picks the argument to blame. Args walks argv through next_ and throws
 * UsageError from fail; report_usage turns that exception into stderr output and an exit status.
 */
#include "cli_args.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

namespace glacimo::cli {

template <typename T>
requires std::is_integral_v<T> std::string read_whole(std::string_view text, T lo, T hi, T& out) {
  if (text.empty()) return "the value is empty";
  const std::string shown = "\"" + std::string(text) + "\"";
  const bool negative = text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return shown + " is not a whole number";

  // Unsigned types take the digits alone; only "-0" and its like are then in their range.
  const std::string_view parsed = std::is_unsigned_v<T> ? digits : text;
  T v{};
  const auto [end, err] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), v);
  bool below = false, above = false;
  // The digits were checked above, so the sign alone tells which side overflowed: as an int,
  // "4294967297" is above and "-4294967297" is below.
  if (err == std::errc::result_out_of_range) {
    (negative ? below : above) = true;
  } else if (err != std::errc() || end != parsed.data() + parsed.size()) {
    return shown + " is not a whole number";
  } else if (std::is_unsigned_v<T> && negative && v != 0) {
    // For an unsigned type "-5" was parsed as 5, which may lie within lo..hi, so the dropped sign
    // has to reject it here.
    below = true;
  } else {
    below = v < lo;
    above = v > hi;
  }
  if (!below && !above) {
    out = v;
    return {};
  }
  // An open end is left out of the message: "less than 1" reads better than 1..2147483647.
  if (hi == std::numeric_limits<T>::max()) {
    return shown +
           (below ? " is less than " + std::to_string(lo) : " is more than " + std::to_string(hi));
  }
  return shown + " is not in " + std::to_string(lo) + ".." + std::to_string(hi);
}

template std::string read_whole<int>(std::string_view, int, int, int&);
template std::string read_whole<std::uint64_t>(std::string_view, std::uint64_t, std::uint64_t,
                                               std::uint64_t&);

std::string cannot_write(const std::string& path) {
  if (path.empty()) return "the file name is empty";
  const std::string shown = "\"" + path + "\"";
  std::error_code ec;
  // Tested first, because the trial below opens path + ".tmp" next to the folder and could
  // succeed.
  if (std::filesystem::is_directory(path, ec)) return "cannot write " + shown + ": it is a folder";
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) {
    // Copied at once, since the filesystem calls below may change errno.
    const int e = errno;
    // A bare name such as "out.png" has an empty parent, so "." is tested in its place.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const bool no_folder =
        e == ENOENT && !std::filesystem::is_directory(folder.empty() ? "." : folder, ec);
    return "cannot write " + shown + ": " +
           (no_folder ? std::string("its folder does not exist") : std::strerror(e));
  }
  std::fclose(f);
  std::remove(tmp.c_str());
  return {};
}

std::string_view Args::value(std::string_view flag) {
  if (done()) fail(flag, "the value is missing");
  const std::string_view v = argv_[next_];
  // A single dash passes, so that whole() can read "-5" as a number.
  if (v.starts_with("--"))
    fail(flag, "the value is missing (\"" + std::string(v) + "\" is the next option)");
  ++next_;
  if (v.empty()) fail(flag, "the value is empty");
  return v;
}

void Args::fail(std::string_view argument, std::string_view why) {
  throw UsageError(std::string(argument) + ": " + std::string(why));
}

int report_usage(const char* tool, const char* usage, const UsageError& e) {
  std::fprintf(stderr, "%s: %s\nusage: %s\n", tool, e.what(), usage);
  return kUsageStatus;
}

}  // namespace glacimo::cli
