// The storage folder: whole-file replacement, leftovers of interrupted writes, names that
// must not leave the folder, listing by pattern, reads that tell what is there without
// blocking or reading too much, two copies of the game at once, and folders that cannot be
// used. Everything goes through a real folder; cases that root would get through run in a
// child process that drops to the unprivileged user 65534.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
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

std::set<std::string> temps_in(const std::string& folder) {
  std::set<std::string> names;
  for (const std::string& name : files_in(folder))
    if (name.ends_with(".tmp")) names.insert(name);
  return names;
}

void put_file(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// What a child process said and how it ended.
struct ChildEnd {
  std::string said;
  int exit_code = -1;  // -1 when killed
};

constexpr int kCannotDrop = 77;

// Runs `body` in a forked child and collects what it returns. With `as_nobody`, a child of
// root first becomes user and group 65534, for whom permission bits count; exit code
// kCannotDrop when it cannot.
ChildEnd in_child(const std::function<std::string()>& body, bool as_nobody = false) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    ::alarm(60);  // a child stuck on a lock fails its test instead of hanging the run
    if (as_nobody && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(kCannotDrop);
    const std::string said = body();
    const bool sent = ::write(ends[1], said.data(), said.size()) == ssize_t(said.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(ends[1]);
  ChildEnd end;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) end.said.append(buffer, n);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
  return end;
}

#define SKIP_IF_NOBODY_UNAVAILABLE(end)                                                \
  if ((end).exit_code == kCannotDrop)                                                  \
  GTEST_SKIP() << "cannot become user 65534 here, and root reads and writes past the " \
                  "permission bits this case is about"

std::string status_name(ReadStatus s) {
  switch (s) {
    case ReadStatus::kRead:
      return "read";
    case ReadStatus::kMissing:
      return "missing";
    case ReadStatus::kUnreadable:
      return "unreadable";
    case ReadStatus::kTooLarge:
      return "too large";
  }
  return "?";
}

// The bytes this process reads (read() and its kin) while `body` runs, less what looking
// costs; nullopt without /proc/self/io.
std::optional<long long> bytes_read_by(const std::function<void()>& body) {
  auto bytes_so_far = []() -> std::optional<long long> {
    const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    text[n] = 0;
    const char* at = std::strstr(text, "rchar:");
    if (!at) return std::nullopt;
    return std::atoll(at + 6);
  };
  const auto first = bytes_so_far(), second = bytes_so_far();
  body();
  const auto third = bytes_so_far();
  if (!first || !second || !third) return std::nullopt;
  return (*third - *second) - (*second - *first);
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

TEST_F(FolderStorageTest, LeftoverTempOfAnInterruptedWriteIsIgnoredUntilSwept) {
  ASSERT_TRUE(store_.write("best.txt", "old"));
  put_file(store_.path("best.txt") + ".tmp", "half a rec");  // a crash before the rename
  put_file(store_.path("best.txt") + ".4242.7.tmp", "half");

  EXPECT_EQ(store_.read("best.txt"), "old");
  EXPECT_EQ(store_.find("*"), std::vector<std::string>{"best.txt"});
  EXPECT_FALSE(store_.exists("best.txt.tmp"));

  // A new write never takes over a leftover's name: it might be another copy's write.
  ASSERT_TRUE(store_.write("best.txt", "new"));
  EXPECT_EQ(store_.read("best.txt"), "new");
  EXPECT_EQ(temps_in(store_.folder()),
            (std::set<std::string>{"best.txt.4242.7.tmp", "best.txt.tmp"}));

  ASSERT_TRUE(store_.hold_folder());
  store_.remove_stale_temporaries("best.txt");
  EXPECT_EQ(files_in(store_.folder()), (std::set<std::string>{".glacimo.lock", "best.txt"}));
}

TEST_F(FolderStorageTest, FailedWriteKeepsTheOldFileAndLeavesNoTemp) {
  // The temp file cannot be made: with its suffix the name is longer than a file name may be.
  const std::string long_name(250, 'n');
  put_file(store_.path(long_name), "old");
  EXPECT_FALSE(store_.write(long_name, "new"));
  EXPECT_EQ(store_.read(long_name), "old");

  // The rename cannot happen: the target is a folder. The temp file must not stay behind.
  fs::create_directories(store_.path("stats") + "/inside");
  EXPECT_FALSE(store_.write("stats", "data"));
  EXPECT_TRUE(temps_in(store_.folder()).empty());
  EXPECT_FALSE(store_.exists("stats"));
  EXPECT_EQ(store_.read("stats"), std::nullopt);
}

// What is on disk, read past the storage.
std::string on_disk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FolderStorageTest, ABatchIsWrittenWholeAndEveryLookSeesIt) {
  ASSERT_TRUE(store_.write("stats", "old stats"));
  ASSERT_TRUE(store_.write("data", "old data"));
  FolderStorage other(store_.folder());  // a second storage on the folder, as tests make
  {
    SaveBatch batch(store_);
    EXPECT_TRUE(store_.write("stats", "first"));
    EXPECT_TRUE(store_.write("data", "new data"));
    EXPECT_TRUE(store_.write("stats", "new stats"));  // the last record of a file counts
    EXPECT_FALSE(store_.write("x.tmp", "refused"));   // names are checked as ever
    {
      SaveBatch inner(store_);  // joins the outer batch
      EXPECT_TRUE(store_.write("settings", "new settings"));
    }
    // Nothing is handed over before the batch ends.
    EXPECT_EQ(on_disk(store_.path("stats")), "old stats");
    EXPECT_FALSE(std::filesystem::exists(store_.path("settings")));
  }
  // Every look waits for the files it is about, through either storage.
  EXPECT_EQ(other.read("stats"), "new stats");
  EXPECT_EQ(store_.read("data"), "new data");
  EXPECT_TRUE(other.exists("settings"));
  EXPECT_TRUE(store_.settle());
  EXPECT_EQ(on_disk(store_.path("settings")), "new settings");
  EXPECT_TRUE(temps_in(store_.folder()).empty());

  // A read in the middle of a batch sees what the batch wrote so far.
  {
    SaveBatch batch(store_);
    ASSERT_TRUE(store_.write("data", "newer data"));
    EXPECT_EQ(store_.read("data"), "newer data");
    ASSERT_TRUE(store_.write("data", "newest data"));
  }
  // A storage that goes waits for its batch: the game's last saves are on disk when it exits.
  {
    FolderStorage leaving(store_.folder());
    SaveBatch batch(leaving);
    ASSERT_TRUE(leaving.write("objectives", std::string(5000, 'o')));
  }
  EXPECT_EQ(on_disk(store_.path("objectives")), std::string(5000, 'o'));
  // The other storage's batch is its own: look at the disk once it has settled.
  EXPECT_TRUE(store_.settle());
  EXPECT_EQ(on_disk(store_.path("data")), "newest data");
}

TEST_F(FolderStorageTest, ARemovalInABatchGoesWithItAndEveryLookSeesIt) {
  for (const char* name : {"old.png", "older.png", "rewritten.png", "kept.png"})
    ASSERT_TRUE(store_.write(name, "picture"));
  FolderStorage other(store_.folder());
  {
    SaveBatch batch(store_);
    EXPECT_TRUE(store_.remove("old.png"));
    EXPECT_TRUE(store_.remove("older.png"));
    EXPECT_FALSE(store_.remove("never.png"));  // nothing there, as outside a batch
    EXPECT_FALSE(store_.remove("x.tmp"));
    EXPECT_TRUE(store_.remove("rewritten.png"));
    EXPECT_TRUE(store_.write("rewritten.png", "new picture"));  // the last change counts
    EXPECT_TRUE(store_.write("made.png", "made"));
    EXPECT_TRUE(store_.remove("made.png"));
    EXPECT_TRUE(std::filesystem::exists(store_.path("old.png")));  // gone with the batch
  }
  EXPECT_FALSE(other.exists("old.png"));
  EXPECT_EQ(other.find("*.png"), (std::vector<std::string>{"kept.png", "rewritten.png"}));
  EXPECT_EQ(store_.read("rewritten.png"), "new picture");
  EXPECT_TRUE(store_.settle());
}

TEST_F(FolderStorageTest, AFailedWriteOfABatchKeepsTheOldFileAndIsReported) {
  // The temp file cannot be made: with its suffix the name is longer than a file name may be.
  const std::string long_name(250, 'n');
  put_file(store_.path(long_name), "old");
  {
    SaveBatch batch(store_);
    EXPECT_TRUE(store_.write(long_name, "new"));  // taken; the disk says no later
    EXPECT_TRUE(store_.write("stats", "written all the same"));
  }
  EXPECT_FALSE(store_.settle());
  EXPECT_TRUE(store_.settle());  // told once
  EXPECT_EQ(store_.read(long_name), "old");
  EXPECT_EQ(store_.read("stats"), "written all the same");
  EXPECT_TRUE(temps_in(store_.folder()).empty());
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
      "best.txt.tmp",   // kept for writes in progress
      ".glacimo.lock",  // the storage's own
      ".glacimo-x",
  };
  for (const std::string& name : bad) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_FALSE(store_.write(name, "x"));
    EXPECT_EQ(store_.read(name), std::nullopt);
    EXPECT_EQ(store_.read_file(name, 100).status, ReadStatus::kUnreadable);
    EXPECT_FALSE(store_.exists(name));
    EXPECT_FALSE(store_.present(name));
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

TEST_F(FolderStorageTest, ReadFileTellsWhatIsThereWithoutBlockingOrReadingTooMuch) {
  constexpr size_t kMax = 300;
  const std::string at_limit(kMax, 'f'), over_limit(kMax + 1, 'o');
  ASSERT_TRUE(store_.write("regular", "a record"));
  ASSERT_TRUE(store_.write("empty", ""));
  ASSERT_TRUE(store_.write("full", at_limit));
  ASSERT_TRUE(store_.write("over", over_limit));
  fs::create_directory(store_.path("folder"));
  ASSERT_EQ(::mkfifo(store_.path("pipe").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, store_.path("socket").c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink("regular", store_.path("link"));
  fs::create_symlink("nowhere", store_.path("broken"));
  fs::create_symlink("loop", store_.path("loop"));
  fs::create_symlink("/dev/null", store_.path("device"));
  // A file of 100 MB, sparse: made at once, and its size says no before a byte is read.
  {
    const int fd = ::open(store_.path("huge").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 100 << 20), 0);
    ::close(fd);
  }
  // Its size says 0, its reads give more than a kilobyte: a file growing while it is read.
  fs::create_symlink("/proc/self/status", store_.path("growing"));

  struct Case {
    const char* name;
    ReadStatus status;
    std::string contents;
    std::string why;
  };
  const Case cases[] = {
      {"missing", ReadStatus::kMissing, "", ""},
      {"regular", ReadStatus::kRead, "a record", ""},
      {"empty", ReadStatus::kRead, "", ""},
      {"link", ReadStatus::kRead, "a record", ""},
      {"full", ReadStatus::kRead, at_limit, ""},
      {"over", ReadStatus::kTooLarge, "", "more than 300 bytes"},
      {"huge", ReadStatus::kTooLarge, "", "more than 300 bytes"},
      {"growing", ReadStatus::kTooLarge, "", "more than 300 bytes"},
      {"folder", ReadStatus::kUnreadable, "", "a folder"},
      {"pipe", ReadStatus::kUnreadable, "", "not a regular file"},
      {"socket", ReadStatus::kUnreadable, "", "not a regular file"},
      {"device", ReadStatus::kUnreadable, "", "not a regular file"},
      {"broken", ReadStatus::kUnreadable, "", "a broken link"},
      {"loop", ReadStatus::kUnreadable, "", std::strerror(ELOOP)},
  };
  ::alarm(60);  // a read that waits for a writer on the pipe would hang here forever
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadResult r = store_.read_file(c.name, kMax);
    EXPECT_EQ(status_name(r.status), status_name(c.status));
    EXPECT_EQ(r.contents, c.contents);
    EXPECT_EQ(r.why, c.why);
    EXPECT_EQ(store_.present(c.name), c.status != ReadStatus::kMissing);
    // read() refuses the same things, and blocks on none of them either.
    if (c.status != ReadStatus::kTooLarge) {
      EXPECT_EQ(store_.read(c.name).has_value(), c.status == ReadStatus::kRead);
    }
  }
  // read() has no size limit; read_file finds all of the growing file with room for it.
  EXPECT_EQ(store_.read("over"), over_limit);
  const ReadResult status = store_.read_file("growing", 1 << 20);
  ASSERT_EQ(status.status, ReadStatus::kRead);
  EXPECT_TRUE(status.contents.starts_with("Name:")) << status.contents;
  ::alarm(0);
  ::close(sock);

  // The huge file is refused unread; the growing one is read no further than one byte past
  // the limit.
  ReadResult huge, growing;
  const auto huge_bytes = bytes_read_by([&] { huge = store_.read_file("huge", (100 << 20) - 1); });
  const auto growing_bytes = bytes_read_by([&] { growing = store_.read_file("growing", kMax); });
  EXPECT_EQ(huge.status, ReadStatus::kTooLarge);
  EXPECT_EQ(growing.status, ReadStatus::kTooLarge);
  if (!huge_bytes || !growing_bytes) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
  EXPECT_LT(*huge_bytes, 64);
  EXPECT_LE(*growing_bytes, long(kMax) + 1 + 16);  // 16: a count of bytes may grow a digit
}

TEST_F(FolderStorageTest, FileWithoutReadPermissionIsThereButUnreadable) {
  ASSERT_TRUE(store_.write("locked", "secret"));
  ASSERT_TRUE(store_.write("open", "shared"));
  ::chmod(store_.path("locked").c_str(), 0);
  ::chmod(root_.path().c_str(), 0755);  // mkdtemp made it for its owner alone
  const ChildEnd end = in_child(
      [&] {
        const FolderStorage store(store_.folder());
        const ReadResult locked = store.read_file("locked", 100);
        return status_name(locked.status) + ", " + locked.why + ", " +
               (store.present("locked") ? "present" : "absent") + ", " +
               (store.read("locked") ? "read" : "nullopt") + "; " +
               store.read_file("open", 100).contents;
      },
      true);
  SKIP_IF_NOBODY_UNAVAILABLE(end);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(end.said, "unreadable, no permission, present, nullopt; shared");
}

TEST_F(FolderStorageTest, ReadOnlyFolderSaysSoAndKeepsItsSaves) {
  EXPECT_EQ(store_.folder_problem(), "");
  EXPECT_TRUE(store_.folder_usable());
  EXPECT_EQ(store_.describe(), store_.folder());
  EXPECT_EQ(FolderStorage(root_.path() + "/").describe(), root_.path());  // as SDL names folders
  ASSERT_TRUE(store_.write("best.txt", "old"));
  ::chmod(root_.path().c_str(), 0755);
  ::chmod(store_.folder().c_str(), 0555);
  const ChildEnd end = in_child(
      [&] {
        FolderStorage store(store_.folder());
        return store.folder_problem() + "; " + (store.write("best.txt", "new") ? "wrote" : "no") +
               "; " + store.read("best.txt").value_or("gone") + "; " +
               (store.hold_folder() ? "held" : "not held");
      },
      true);
  ::chmod(store_.folder().c_str(), 0755);
  SKIP_IF_NOBODY_UNAVAILABLE(end);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(end.said,
            "is not writable: " + std::string(std::strerror(EACCES)) + "; no; old; not held");
  EXPECT_EQ(files_in(store_.folder()), std::set<std::string>{"best.txt"});
}

TEST_F(FolderStorageTest, FolderThatCannotBeMadeSaysWhyAndTakesNothing) {
  put_file(root_.path() + "/file", "in the way");
  FolderStorage store(root_.path() + "/file/saves");
  EXPECT_EQ(store.describe(), root_.path() + "/file/saves");
  EXPECT_EQ(store.folder_problem(), "cannot be made: " + std::string(std::strerror(ENOTDIR)));
  EXPECT_FALSE(store.folder_usable());
  EXPECT_FALSE(store.write("best.txt", "1"));
  EXPECT_EQ(store.read_file("best.txt", 100).status, ReadStatus::kMissing);
  EXPECT_FALSE(store.present("best.txt"));
  EXPECT_FALSE(store.hold_folder());
  EXPECT_FALSE(store.holds_folder());
  EXPECT_EQ(files_in(root_.path()), (std::set<std::string>{"file", "saves"}));
}

// A save of 300 bytes that says who wrote it and which time.
std::string numbered_record(char who, int n) {
  std::string text = who + std::to_string(n) + ":";
  text.resize(299, '.');
  return text + "\n";
}

bool whole_record(const std::string& text) {
  if (text.size() != 300 || (text[0] != 'p' && text[0] != 'c')) return false;
  return text == numbered_record(text[0], std::atoi(text.c_str() + 1));
}

TEST_F(FolderStorageTest, TwoCopiesWritingOneSaveNeverShowAPartOfAFile) {
  constexpr int kWrites = 2000;
  ASSERT_TRUE(store_.write("best.txt", numbered_record('p', 0)));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderStorage store(store_.folder());
    for (int i = 0; i < kWrites; ++i)
      if (!store.write("best.txt", numbered_record('c', i))) ::_exit(1);
    ::_exit(0);
  }
  int bad_reads = 0, reads = 0, failed_writes = 0;
  std::string first_bad;
  auto check_read = [&] {
    const ReadResult r = store_.read_file("best.txt", 4096);
    ++reads;
    if (r.status == ReadStatus::kRead && whole_record(r.contents)) return;
    if (bad_reads++ == 0) first_bad = status_name(r.status) + " '" + r.contents + "'";
  };
  for (int i = 0; i < kWrites; ++i) {
    failed_writes += !store_.write("best.txt", numbered_record('p', i));
    check_read();
  }
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) check_read();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write of the other copy failed";
  EXPECT_EQ(failed_writes, 0);
  EXPECT_EQ(bad_reads, 0) << "of " << reads << " reads; the first: " << first_bad;
  EXPECT_TRUE(temps_in(store_.folder()).empty());
  EXPECT_TRUE(whole_record(store_.read("best.txt").value_or("")));
}

// A copy of the game started by fork right after a save point (the tests' other copies) finds
// the batch on disk, each file whole, and its own storage works: the fork waited for the writer
// thread, which might otherwise have been copied in the middle of the batch, holding locks.
TEST_F(FolderStorageTest, AForkRightAfterASavePointFindsTheBatchWritten) {
  const std::string big(256 << 10, 'b');  // slow enough to be caught in the middle
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const std::string mark = std::to_string(round);
    {
      SaveBatch batch(store_);
      for (const char* name : {"stats", "data", "objectives"})
        ASSERT_TRUE(store_.write(name, mark + big));
    }
    const ChildEnd end = in_child([&] {
      std::string seen;
      for (const char* name : {"stats", "data", "objectives"})
        seen += on_disk(store_.path(name)) == mark + big ? "whole " : "not yet ";
      FolderStorage store(store_.folder());
      {
        SaveBatch batch(store);
        if (!store.write("child", mark)) seen += "refused";
      }
      return seen + (store.read("child") == mark ? "saved" : "not saved");
    });
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_EQ(end.said, "whole whole whole saved");
  }
  EXPECT_TRUE(store_.settle());
}

TEST_F(FolderStorageTest, OneCopyOfTheGameHoldsTheFolder) {
  auto other_copy_holds = [&] {
    return in_child([&] { return FolderStorage(store_.folder()).hold_folder() ? "held" : "no"; })
        .said;
  };
  {
    FolderStorage game(store_.folder()), same_game(store_.folder());
    EXPECT_FALSE(game.holds_folder());
    ASSERT_TRUE(game.hold_folder());
    EXPECT_TRUE(game.hold_folder());
    EXPECT_TRUE(game.holds_folder());
    EXPECT_TRUE(same_game.hold_folder());  // this process has it already
    EXPECT_EQ(other_copy_holds(), "no");
    // A child inherits the storage but not the hold.
    EXPECT_EQ(in_child([&] { return game.holds_folder() ? "held" : "no"; }).said, "no");

    // The lock file is no save: not listed, not readable, not writable by name.
    EXPECT_TRUE(game.find("*").empty());
    EXPECT_EQ(game.read_file(".glacimo.lock", 100).status, ReadStatus::kUnreadable);
    EXPECT_FALSE(game.write(".glacimo.lock", ""));
  }
  EXPECT_EQ(other_copy_holds(), "held");  // the last storage holding it let go

  // A copy killed while holding the folder does not keep it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(60);
    FolderStorage game(store_.folder());
    const char held = game.hold_folder() ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_FALSE(store_.hold_folder());
  EXPECT_FALSE(store_.holds_folder());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(store_.hold_folder());
}

TEST_F(FolderStorageTest, SweepRemovesLeftoversOfOneSaveAndNothingElse) {
  ASSERT_TRUE(store_.write("obj.vkd", "good"));
  const std::string mine = std::to_string(::getpid());
  const std::set<std::string> leftovers = {
      "obj.vkd.tmp",                         // of the storage before numbered temporaries
      "obj.vkd.4242.17.tmp",                 // of a copy killed mid-write
      "obj.vkd." + mine + ".999999999.tmp",  // of an earlier process that had this pid
  };
  const std::set<std::string> others = {
      "obj.vkd",
      "obj.vkd.bad",
      "obj.vkd.bad.tmp",       // another save's
      "obj.vkd.bad.3.4.tmp",   // another save's
      "obj.vkd2.3.4.tmp",      // another save's
      "other.vkd.3.4.tmp",     // another save's
      "obj.vkd.x.tmp",         // not a write's
      "obj.vkd.3.4.tmp.keep",  // not a write's
  };
  for (const std::string& name : leftovers) put_file(store_.folder() + "/" + name, "half");
  for (const std::string& name : others)
    if (name != "obj.vkd") put_file(store_.folder() + "/" + name, "other");
  fs::create_directory(store_.folder() + "/obj.vkd.5.6.tmp");  // a folder is no leftover file

  std::set<std::string> everything = leftovers;
  everything.insert(others.begin(), others.end());
  everything.insert("obj.vkd.5.6.tmp");
  store_.remove_stale_temporaries("obj.vkd");  // without the hold: may be another copy's
  EXPECT_EQ(files_in(store_.folder()), everything);

  ASSERT_TRUE(store_.hold_folder());
  store_.remove_stale_temporaries("obj.vkd");
  std::set<std::string> kept = others;
  kept.insert({".glacimo.lock", "obj.vkd.5.6.tmp"});
  EXPECT_EQ(files_in(store_.folder()), kept);
  EXPECT_EQ(store_.read("obj.vkd"), "good");
}

TEST_F(FolderStorageTest, SweepPassesByAWriteInProgressOfThisProcess) {
  ASSERT_TRUE(store_.hold_folder());
  const std::string big(32 << 20, 'b');  // long enough to be caught in the middle
  std::atomic<bool> started = false, done = false;
  int sweeps_during_write = 0;
  std::thread sweeper([&] {
    started = true;
    while (!done) {
      if (!temps_in(store_.folder()).empty()) ++sweeps_during_write;
      store_.remove_stale_temporaries("big");
    }
  });
  while (!started) std::this_thread::yield();
  const bool wrote = store_.write("big", big);
  done = true;
  sweeper.join();
  EXPECT_TRUE(wrote);
  EXPECT_GT(sweeps_during_write, 0) << "no sweep overlapped the write: the case proves nothing";
  EXPECT_EQ(store_.read_file("big", big.size()).contents.size(), big.size());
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
