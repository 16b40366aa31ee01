// The storage folder: whole-file replacement, leftovers of interrupted writes, names that
// must not leave the folder, and listing by pattern.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/temp_folder.hpp"
#include "platform/storage.hpp"

namespace glacimo {
namespace {

namespace fs = std::filesystem;

std::set<std::string> files_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

void put_file(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

class FolderStorageTest : public ::testing::Test {
 protected:
  TempFolder root_;
  FolderStorage store_{root_.path() + "/saves"};
};

TEST_F(FolderStorageTest, WriteReplacesTheWholeFileAndReadsBackExactly) {
  EXPECT_EQ(store_.read("best.txt"), std::nullopt);
  ASSERT_TRUE(store_.write("best.txt", std::string(1000, 'x')));
  ASSERT_TRUE(store_.write("best.txt", "12"));  // shorter: no tail of the old contents
  EXPECT_EQ(store_.read("best.txt"), "12");

  const std::string binary("a\0b\n\xff", 5);
  ASSERT_TRUE(store_.write("blob", binary));
  EXPECT_EQ(store_.read("blob"), binary);
  ASSERT_TRUE(store_.write("empty", ""));
  EXPECT_EQ(store_.read("empty"), "");  // an empty file is not a missing one

  EXPECT_EQ(files_in(store_.folder()), (std::set<std::string>{"best.txt", "blob", "empty"}));
}

TEST_F(FolderStorageTest, LeftoverTempOfAnInterruptedWriteIsIgnoredThenOverwritten) {
  ASSERT_TRUE(store_.write("best.txt", "old"));
  put_file(store_.path("best.txt") + ".tmp", "half a rec");  // a crash before the rename

  EXPECT_EQ(store_.read("best.txt"), "old");
  EXPECT_EQ(store_.find("*"), std::vector<std::string>{"best.txt"});
  EXPECT_FALSE(store_.exists("best.txt.tmp"));

  ASSERT_TRUE(store_.write("best.txt", "new"));
  EXPECT_EQ(store_.read("best.txt"), "new");
  EXPECT_EQ(files_in(store_.folder()), std::set<std::string>{"best.txt"});
}

TEST_F(FolderStorageTest, FailedWriteKeepsTheOldFileAndLeavesNoTemp) {
  // The temp file cannot be made: a folder sits in its place.
  ASSERT_TRUE(store_.write("best.txt", "old"));
  fs::create_directory(store_.path("best.txt") + ".tmp");
  EXPECT_FALSE(store_.write("best.txt", "new"));
  EXPECT_EQ(store_.read("best.txt"), "old");

  // The rename cannot happen: the target is a folder. The temp file must not stay behind.
  fs::create_directories(store_.path("stats") + "/inside");
  EXPECT_FALSE(store_.write("stats", "data"));
  EXPECT_FALSE(fs::exists(store_.path("stats") + ".tmp"));
  EXPECT_FALSE(store_.exists("stats"));
  EXPECT_EQ(store_.read("stats"), std::nullopt);
}

TEST_F(FolderStorageTest, UnsafeNamesAreRefusedEverywhere) {
  ASSERT_TRUE(store_.write("good", "g"));
  const std::vector<std::string> bad = {
      "",
      ".",
      "..",
      "../escape",
      "sub/file",
      "sub\\file",
      "/tmp/abs",
      std::string("a\0b", 3),
      "best.txt.tmp",  // kept for writes in progress
  };
  for (const std::string& name : bad) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_FALSE(store_.write(name, "x"));
    EXPECT_EQ(store_.read(name), std::nullopt);
    EXPECT_FALSE(store_.exists(name));
    EXPECT_FALSE(store_.remove(name));
    EXPECT_FALSE(store_.rename("good", name));
    EXPECT_FALSE(store_.rename(name, "good"));
    EXPECT_EQ(store_.path(name), "");
  }
  EXPECT_EQ(files_in(root_.path()), std::set<std::string>{"saves"});
  EXPECT_EQ(files_in(store_.folder()), std::set<std::string>{"good"});
  EXPECT_EQ(store_.read("good"), "g");
}

TEST_F(FolderStorageTest, RemoveAndRename) {
  ASSERT_TRUE(store_.write("objectives", "damaged"));
  ASSERT_TRUE(store_.write("objectives.bad", "older damage"));
  ASSERT_TRUE(store_.rename("objectives", "objectives.bad"));  // replaces the target
  EXPECT_FALSE(store_.exists("objectives"));
  EXPECT_EQ(store_.read("objectives.bad"), "damaged");
  EXPECT_FALSE(store_.rename("objectives", "other"));  // nothing to rename

  EXPECT_TRUE(store_.remove("objectives.bad"));
  EXPECT_FALSE(store_.exists("objectives.bad"));
  EXPECT_FALSE(store_.remove("objectives.bad"));
  EXPECT_TRUE(files_in(store_.folder()).empty());
}

TEST_F(FolderStorageTest, FolderIsMadeWithItsParentsAndPathsPointIntoIt) {
  FolderStorage deep(root_.path() + "/a/b/c");
  ASSERT_TRUE(deep.write("shot.png", "png"));
  EXPECT_EQ(deep.path("shot.png"), root_.path() + "/a/b/c/shot.png");
  std::ifstream in(deep.path("shot.png"));
  std::string text;
  in >> text;
  EXPECT_EQ(text, "png");
}

TEST_F(FolderStorageTest, FindListsMatchingRegularFilesSortedByName) {
  for (const char* name : {"shot2.png", "shot10.png", "shot1.png", "best.txt", "a.png.bad"})
    ASSERT_TRUE(store_.write(name, "x"));
  fs::create_directory(store_.path("dir.png"));
  put_file(store_.path("shot3.png") + ".tmp", "in progress");

  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.png", {"shot1.png", "shot10.png", "shot2.png"}},
      {"*", {"a.png.bad", "best.txt", "shot1.png", "shot10.png", "shot2.png"}},
      {"shot1*", {"shot1.png", "shot10.png"}},
      {"*.png*", {"a.png.bad", "shot1.png", "shot10.png", "shot2.png"}},
      {"best.txt", {"best.txt"}},
      {"*.tmp", {}},
      {"nothing*", {}},
      {"../*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(store_.find(c.pattern), c.names) << c.pattern;

  EXPECT_TRUE(FolderStorage(root_.path() + "/fresh").find("*").empty());
}

TEST(WildcardMatch, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"", "", true},
      {"", "a", false},
      {"*", "", true},
      {"*", "anything.png", true},
      {"**", "x", true},
      {"abc", "abc", true},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"*.png", ".png", true},
      {"*.png", "shot.png", true},
      {"*.png", "shot.pn", false},
      {"*.png", "shot.png.bad", false},
      {"*.PNG", "shot.png", false},  // names are case-sensitive
      {"shot*", "shot", true},
      {"*ab", "aab", true},  // the star must give back what it took
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "acb", false},
      {"a*a*a", "aaa", true},
      {"a*a*a", "aa", false},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"?", "?", true},
      {"?", "a", false},  // only "*" is special
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

}  // namespace
}  // namespace glacimo
