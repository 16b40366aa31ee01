// The memory storage of the record tests answers reads as the folder does, so a loader tested
// on it meets the same missing, unreadable and oversized saves as the game.
#include "persistence/memory_storage.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/temp_folder.hpp"

namespace glacimo {
namespace {

// Fills a folder-backed storage and a memory one with the same four records, then puts one table
// of six names to both, so an answer that differs fails under that storage's own describe() text.
// Both loops go through Storage pointers, which keeps the calls identical. Only the unreadable
// name is set up separately for each.
TEST(MemoryStorage, ReadsLikeTheFolder) {
  constexpr size_t kMax = 8;
  TempFolder root;
  FolderStorage folder(root.path());
  MemoryStorage memory;
  for (Storage* storage : {static_cast<Storage*>(&folder), static_cast<Storage*>(&memory)}) {
    ASSERT_TRUE(storage->write("record", "12|3|"));
    ASSERT_TRUE(storage->write("empty", ""));
    ASSERT_TRUE(storage->write("full", std::string(kMax, 'f')));
    ASSERT_TRUE(storage->write("over", std::string(kMax + 1, 'o')));
  }
  // A directory under the name is there but cannot be read as a file; the memory storage is told
  // the name instead.
  std::filesystem::create_directory(folder.path("blocked"));
  memory.unreadable.insert("blocked");

  struct Case {
    const char* name;
    ReadStatus status;
    std::string contents;
  };
  const Case cases[] = {
      {"record", ReadStatus::kRead, "12|3|"},
      {"empty", ReadStatus::kRead, ""},
      {"full", ReadStatus::kRead, std::string(kMax, 'f')},
      {"over", ReadStatus::kTooLarge, ""},
      {"missing", ReadStatus::kMissing, ""},
      {"blocked", ReadStatus::kUnreadable, ""},
  };
  for (const Storage* storage : {static_cast<Storage*>(&folder), static_cast<Storage*>(&memory)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(storage->describe() + ": " + c.name);
      // The limit is inclusive: with kMax 8, the 8 bytes of "full" are read, while the 9 of "over"
      // give kTooLarge and no contents.
      const ReadResult r = storage->read_file(c.name, kMax);
      EXPECT_EQ(int(r.status), int(c.status));
      EXPECT_EQ(r.contents, c.contents);
      EXPECT_EQ(r.why.empty(), r.status == ReadStatus::kRead || r.status == ReadStatus::kMissing);
      EXPECT_EQ(storage->present(c.name), c.status != ReadStatus::kMissing);
      // Without a limit "over" does give a value, so only "missing" and "blocked" have none.
      EXPECT_EQ(storage->read(c.name).has_value(),
                c.status == ReadStatus::kRead || c.status == ReadStatus::kTooLarge);
    }
  }
  EXPECT_EQ(memory.describe(), "memory");
}

}  // namespace
}  // namespace glacimo
