// The INI container: what we write reads back, and the common forms of other writers load.
#include "persistence/ini.hpp"

#include <gtest/gtest.h>

namespace glacimo {
namespace {

// The exact text is pinned as well as the round trip, because a round trip alone would still pass
// if writer and reader changed the format together.
TEST(Ini, WrittenTextReadsBack) {
  EXPECT_EQ(ini_text("MTAwMAM2TVh3d2ZEQjg"), "[A]\nA=\"MTAwMAM2TVh3d2ZEQjg\"\n");
  const IniValue read = ini_read(ini_text("MTAwMAM2TVh3d2ZEQjg"));
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.value, "MTAwMAM2TVh3d2ZEQjg");
}

TEST(Ini, CommonFormsOfOtherWriters) {
  struct Case {
    const char* text;
    bool found;
    const char* value;
  };
  // Together the rows fix these rules: section and key must both match, and the key's case counts.
  // The first of two equal keys wins, and text from a spaced semicolon on is dropped. A key with
  // nothing after the equals sign is found with an empty value, unlike a missing key.
  const Case cases[] = {
      {"[A]\r\nA=\"v1\"\r\n", true, "v1"},
      {"[A]\nA=v1", true, "v1"},
      {"[A]\nA = v1 \n", true, "v1"},
      {"  [ A ]  \n\tA\t=\t\"v1\"\n", true, "v1"},
      {"[A]\nA='v1'\n", true, "v1"},
      {"\xEF\xBB\xBF[A]\nA=\"v1\"\n", true, "v1"},
      {"; saved\n[B]\nA=no\n[A]\nB=no\nA=\"v1\" ; comment\nC=no\n[C]\nA=no\n", true, "v1"},
      {"[A]\nA=v1 ; comment\n", true, "v1"},
      {"[A]\nA=\"v1\nB=x\n", true, "v1"},  // a cut-off quote keeps the rest of its line
      {"[A]\nA=\n", true, ""},
      {"[A]\nA=v1\nA=v2\n", true, "v1"},
      {"", false, ""},
      {"[B]\nA=v1\n", false, ""},
      {"A=v1\n", false, ""},  // no section
      {"[A]\na=v1\n", false, ""},
  };
  for (const Case& c : cases) {
    const IniValue read = ini_read(c.text);
    EXPECT_EQ(read.found, c.found) << c.text;
    EXPECT_EQ(read.value, c.value) << c.text;
  }
}

// Only an opening quote without its partner shows the cut, and the text up to it is still
// returned. An unquoted value looks the same whether whole or cut, so it is not flagged.
TEST(Ini, TellsACutOffValue) {
  EXPECT_TRUE(ini_read("[A]\nA=\"MTAw").cut_off);
  EXPECT_EQ(ini_read("[A]\nA=\"MTAw").value, "MTAw");
  EXPECT_FALSE(ini_read("[A]\nA=\"MTAw\"").cut_off);
  EXPECT_FALSE(ini_read("[A]\nA=MTAw").cut_off);
}

TEST(Ini, TellsBlankFilesFromFilesHoldingSomethingElse) {
  EXPECT_FALSE(ini_read("\n  \r\n; only a comment\n").has_content);
  EXPECT_TRUE(ini_read("\x01\x02garbage").has_content);
  EXPECT_FALSE(ini_read("\x01\x02garbage").found);
}

}  // namespace
}  // namespace glacimo
