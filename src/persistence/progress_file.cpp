// Writing and reading the progress file: its lines, checksums and base64.
#include "persistence/progress_file.hpp"

#include <array>
#include <charconv>
#include <optional>

#include "persistence/base64.hpp"
#include "persistence/text_lines.hpp"

namespace glacimo {

namespace {

// The reader tells lines apart by these prefixes, trailing space included. The base64 alphabet has
// no space, so a line of coded contents cannot pass for a header or for the last line.
constexpr std::string_view kFirstLine = "GLACIMO PROGRESS ";
constexpr std::string_view kFileLine = "file ";
constexpr std::string_view kEndLine = "end ";
constexpr size_t kBase64Line = 76;

// Entry n is byte n put through eight shifts, low bit first, so crc32_of needs one lookup per
// byte. Entry 128, for example, shifts down to 1 in seven steps, and the eighth makes it
// 0xEDB88320.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// The number must fill the whole text: "12x", a sign, a blank or an overflow gives false. `value`
// may already be changed by then ("12x" leaves 12), so use it only after true.
bool read_whole(std::string_view text, std::uint64_t& value, int base = 10) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

// Runs of spaces give no empty words. The words are views into `line`, and a file name with a
// space in it would count as two.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const size_t space = line.find(' ');
    if (space != 0) words.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return words;
}

// Builds a new result, so files already decoded before the fault are not handed to the caller.
ProgressRead refused(std::string why) {
  ProgressRead read;
  read.why = std::move(why);
  return read;
}

}  // namespace

std::uint32_t crc32_of(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string write_progress_file(std::span<const CarriedFile> files) {
  std::string out;
  out += kFirstLine;
  out += std::to_string(kProgressFormat);
  out += '\n';
  for (const CarriedFile& file : files) {
    // Eight hex digits hold any 32-bit value. to_chars writes neither leading zeros nor a
    // terminator, so the string is made from the two pointers and padded below: 1a2b becomes
    // 00001a2b, the width the reader insists on.
    char crc[9];
    const auto [end, error] = std::to_chars(crc, crc + 8, crc32_of(file.contents), 16);
    const std::string hex(crc, end);
    out += kFileLine;
    out += file.name + ' ' + std::to_string(file.contents.size()) + ' ' +
           std::string(8 - hex.size(), '0') + hex + '\n';
    const std::string coded = base64_encode(file.contents);
    // Coded text of 100 characters becomes lines of 76 and 24.
    for (size_t at = 0; at < coded.size(); at += kBase64Line) {
      out += std::string_view(coded).substr(at, kBase64Line);
      out += '\n';
    }
  }
  out += kEndLine;
  out += std::to_string(files.size());
  out += '\n';
  return out;
}

ProgressRead read_progress_file(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::vector<std::string_view> lines = lines_of(text);
  if (lines.empty() || !lines[0].starts_with(kFirstLine)) {
    return refused("it is not a Glacimo progress file");
  }
  std::uint64_t version = 0;
  if (!read_whole(lines[0].substr(kFirstLine.size()), version)) {
    return refused("its first line is damaged");
  }
  if (version != kProgressFormat) {
    return refused("it was made by a version of Glacimo that writes progress files differently (" +
                   std::string(version > kProgressFormat ? "newer" : "older") + " format " +
                   std::to_string(version) + ")");
  }
  // A file cut anywhere has lost its last line, so that is told before anything else.
  size_t last = 1;
  while (last < lines.size() && !lines[last].starts_with(kEndLine)) ++last;
  if (last == lines.size()) return refused("it is cut short (its last line is missing)");
  for (size_t after = last + 1; after < lines.size(); ++after) {
    if (!lines[after].empty()) return refused("it holds more after its last line");
  }
  ProgressRead read;
  size_t at = 1;
  while (true) {
    // After the increment `at` is the index of the next line and also this line's number counted
    // from 1, which the message below uses.
    const std::string_view line = lines[at++];
    if (at - 1 == last) {
      std::uint64_t count = 0;
      if (!read_whole(line.substr(kEndLine.size()), count) || count != read.files.size()) {
        return refused("it is damaged (its last line does not match its files)");
      }
      read.ok = true;
      return read;
    }
    const std::vector<std::string_view> words = words_of(line);
    std::uint64_t length = 0, crc = 0;
    // The word count is tested before words[2] and words[3] are touched; keep that order.
    if (!line.starts_with(kFileLine) || words.size() != 4 || !read_whole(words[2], length) ||
        words[3].size() != 8 || !read_whole(words[3], crc, 16)) {
      return refused("line " + std::to_string(at) + " is damaged");
    }
    const std::string name(words[1]);
    std::string coded;
    // Stops at `last` at the latest, so the outer loop always reaches the end line. The pieces are
    // joined before decoding, whatever their width.
    while (at < last && !lines[at].starts_with(kFileLine)) {
      coded += lines[at++];
    }
    std::optional<std::string> contents = base64_decode(coded);
    if (!contents) return refused("its copy of " + name + " is damaged (not base64)");
    // Compared before the checksum, so that a wrong length gets its own message.
    if (contents->size() != length) {
      return refused("its copy of " + name + " is " +
                     (contents->size() < length ? "cut short" : "longer than it should be"));
    }
    if (crc32_of(*contents) != crc) {
      return refused("its copy of " + name + " is damaged (its checksum does not match)");
    }
    read.files.push_back({name, std::move(*contents)});
  }
}

}  // namespace glacimo
