// A saver killed at random moments: every save file afterwards holds the old record or the new
// one, never a mixture or a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "persistence/every_record.hpp"
#include "persistence/memory_storage.hpp"
#include "platform/storage.hpp"

namespace glacimo {
namespace {

constexpr long long kPerRound = 1000000;

class SaveCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glacimo_crash_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The record text that saving record r with the number n leaves.
  const std::string& text_for(const EveryRecord& record, size_t r, long long n) {
    auto [it, inserted] = texts_.try_emplace({r, n});
    if (inserted) {
      MemoryStorage storage;
      Random random(1);
      record.save(storage, random, n);
      it->second = record.load(storage).second;
    }
    return it->second;
  }

  std::string folder_;
  std::map<std::pair<size_t, long long>, std::string> texts_;
};

TEST_F(SaveCrash, AKilledSaverLeavesTheOldOrTheNewRecord) {
  const std::vector<EveryRecord> records = every_record();
  std::vector<long long> last(records.size(), -1);  // the number of each file's record
  Random timing(2024);
  int killed_mid_write = 0;
  for (long long round = 0; round < 200; ++round) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Save every record over and over, telling the parent each number before using it;
      // every other round all the records of a number go as one batch, as at the end of a run,
      // and the storage's own thread writes them.
      close(pipe_ends[0]);
      FolderStorage storage(folder_);
      Random random(static_cast<std::uint64_t>(round));
      for (long long n = round * kPerRound + 1;; ++n) {
        if (write(pipe_ends[1], &n, sizeof n) != sizeof n) _exit(1);
        std::optional<SaveBatch> batch;
        if (round % 2 == 1) batch.emplace(storage);
        for (const EveryRecord& record : records) record.save(storage, random, n);
      }
    }
    close(pipe_ends[1]);
    long long highest = 0;
    ASSERT_EQ(read(pipe_ends[0], &highest, sizeof highest), sizeof highest);
    usleep(static_cast<useconds_t>(timing.irandom_range(0, 4000)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    for (long long n; read(pipe_ends[0], &n, sizeof n) == sizeof n;) highest = n;
    close(pipe_ends[0]);

    FolderStorage storage(folder_);
    ASSERT_TRUE(storage.hold_folder());  // the saver is gone
    // An unfinished write leaves its temporary file behind (storage itself never lists them).
    auto tmp_left = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path().extension() == ".tmp") return true;
      return false;
    };
    killed_mid_write += tmp_left();
    for (size_t r = 0; r < records.size(); ++r) {
      const auto [outcome, text] = records[r].load(storage);
      if (outcome == LoadOutcome::kMissing) {
        EXPECT_EQ(last[r], -1) << records[r].file << " vanished in round " << round;
        continue;
      }
      ASSERT_EQ(outcome, LoadOutcome::kLoaded) << records[r].file << " round " << round;
      long long found = -1;
      for (long long n = highest; n > round * kPerRound && found < 0; --n) {
        if (text == text_for(records[r], r, n)) found = n;
      }
      if (found < 0 && last[r] >= 0 && text == text_for(records[r], r, last[r])) found = last[r];
      ASSERT_GE(found, 0) << records[r].file << " holds neither the old nor a new record: " << text;
      last[r] = found;
    }
    EXPECT_TRUE(storage.find("*.bad").empty());
    // Every file read back whole: what the killed saver left goes.
    for (const EveryRecord& record : records) storage.remove_stale_temporaries(record.file);
    EXPECT_FALSE(tmp_left()) << "round " << round;
  }
  std::printf("kills during a write: %d\n", killed_mid_write);
  // Many of the kills landed while a file was being written.
  EXPECT_GT(killed_mid_write, 20);
}

}  // namespace
}  // namespace glacimo
