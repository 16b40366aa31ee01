// The progress file's format: what it writes reads back exactly, and every kind of damage is
// found and named rather than read as something else.
#include "persistence/progress_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glacimo {
namespace {

// Writes these files into one text and reads it back, first untouched and then damaged in one way
// at a time. They cover the awkward contents: none at all, a long run, and bytes.bin with a zero
// byte, both kinds of line end and lines that look like the format's own. Its length of 35 is
// given because the string would otherwise stop at the leading zero byte. A read either returns
// all the files or fails with a reason and returns none.
const std::vector<CarriedFile> kFiles = {
    {"set.vkd", "[A]\nA=\"some record|\"\n"},
    {"empty.txt", ""},
    {"bytes.bin", std::string("\0\xff\r\n\x80 line\nend 3\nfile x 1 00000000\n", 35)},
    {"long.txt", std::string(1000, 'q')},
};

TEST(ProgressFile, Crc32IsTheStandardOne) {
  EXPECT_EQ(crc32_of("123456789"), 0xCBF43926u);  // the check value every CRC-32 shares
  // The CRC's starting value and its final inversion cancel out when there are no bytes between
  // them.
  EXPECT_EQ(crc32_of(""), 0u);
}

TEST(ProgressFile, WhatIsWrittenReadsBackByteForByte) {
  const std::string text = write_progress_file(kFiles);
  EXPECT_TRUE(text.starts_with("GLACIMO PROGRESS 1\n"));
  for (const std::string& form : {text, [&] {
                                    // As if it went through an editor that ends lines with "\r\n".
                                    std::string crlf;
                                    for (const char c : text)
                                      crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                                    return crlf;
                                  }()}) {
    const ProgressRead read = read_progress_file(form);
    ASSERT_TRUE(read.ok) << read.why;
    // Must hold before the loop below indexes both lists.
    ASSERT_EQ(read.files.size(), kFiles.size());
    for (size_t i = 0; i < kFiles.size(); ++i) {
      EXPECT_EQ(read.files[i].name, kFiles[i].name);
      EXPECT_EQ(read.files[i].contents, kFiles[i].contents) << kFiles[i].name;
    }
  }
}

TEST(ProgressFile, DamageIsFoundAndNamed) {
  const std::string good = write_progress_file(kFiles);
  const size_t long_data = good.find("cXFx");  // the base64 of long.txt
  ASSERT_NE(long_data, std::string::npos);
  struct Case {
    const char* what;
    std::string text;
    const char* said;
  };
  std::string changed = good;
  // Swaps one base64 letter for a different one, whichever stands there. The data still decodes to
  // 1000 bytes, so the length cannot give the change away.
  changed[long_data + 10] = changed[long_data + 10] == 'c' ? 'd' : 'c';
  std::string header = good;
  // The header now promises 1001 bytes where 1000 follow, which is reported as a cut and not as
  // damage.
  header.replace(header.find("long.txt 1000"), 13, "long.txt 1001");
  const Case cases[] = {
      {"a changed byte", changed, "long.txt is damaged"},
      {"a wrong length", header, "long.txt is cut short"},
      {"cut inside a file", good.substr(0, long_data + 20), "cut short"},
      {"cut before its last line", good.substr(0, good.rfind("end ")), "cut short"},
      {"a file line lost",
       [&] {
         std::string t = good;
         const size_t at = t.find("file empty.txt");
         t.erase(at, t.find('\n', at) + 1 - at);
         return t;
       }(),
       "damaged"},
      {"a newer version", "GLACIMO PROGRESS 2" + good.substr(good.find('\n')), "newer format 2"},
      {"not a progress file", "[A]\nA=\"x|\"\n", "not a Glacimo progress file"},
      {"an empty file", "", "not a Glacimo progress file"},
      {"text after the end", good + "file more 0 00000000\n", "more after its last line"},
  };
  for (const Case& c : cases) {
    const ProgressRead read = read_progress_file(c.text);
    EXPECT_FALSE(read.ok) << c.what;
    // The damage to long.txt, the last of the four, also withholds the three intact files before
    // it.
    EXPECT_TRUE(read.files.empty()) << c.what;
    EXPECT_NE(read.why.find(c.said), std::string::npos) << c.what << ": " << read.why;
  }
}

}  // namespace
}  // namespace glacimo
