// The storage area as a folder of the POSIX file system: plain-named files, written through a
// flushed temporary file of this process's own renamed over the old one, read without ever
// waiting on something that is not a file, and held by one copy of the game at a time.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/storage.hpp"

namespace glacimo {
namespace {

constexpr std::string_view kTempSuffix = ".tmp";
// Names of the storage's own files; no save may start so.
constexpr std::string_view kReservedPrefix = ".glacimo";
constexpr std::string_view kLockName = ".glacimo.lock";
constexpr std::string_view kProbeName = ".glacimo.probe";

bool ends_with_temp_suffix(std::string_view name) { return name.ends_with(kTempSuffix); }

// A name the game may use: one plain file name that cannot reach outside the folder. Names
// ending in ".tmp" are kept for writes in progress, names starting with ".glacimo" for the
// lock file and the write probe.
bool safe_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return !ends_with_temp_suffix(name) && !name.starts_with(kReservedPrefix);
}

std::string error_text(int error) { return std::generic_category().message(error); }

// Calls fsync on the folder so that a rename in it survives a power cut. File systems that
// cannot sync a folder answer EINVAL; the rename is as durable there as it can be.
bool sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(size_t(n));
  }
  return true;
}

bool is_regular_file(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// A file's path made on the stack, for the calls of a save point. A path too long for the
// system names nothing (as the system would answer).
class FilePath {
 public:
  FilePath(std::string_view folder, std::string_view name) {
    if (folder.size() + 1 + name.size() >= sizeof text_) return;
    char* o = std::copy(folder.begin(), folder.end(), text_);
    *o++ = '/';
    *std::copy(name.begin(), name.end(), o) = '\0';
  }
  const char* c_str() const { return text_; }

 private:
  char text_[PATH_MAX] = "";
};

int open_retrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

// The writes of this process in progress, by the counter in their temporary file's name: a
// sweep of leftovers must not take the file of a write still running.
struct Writes {
  std::mutex mutex;
  std::uint64_t last = 0;
  std::set<std::uint64_t> in_progress;
};

Writes& writes() {
  static Writes* w = new Writes;  // never destroyed: storages may outlive static destruction
  return *w;
}

std::uint64_t begin_write() {
  Writes& w = writes();
  std::lock_guard lock(w.mutex);
  w.in_progress.insert(++w.last);
  return w.last;
}

void end_write(std::uint64_t counter) {
  Writes& w = writes();
  std::lock_guard lock(w.mutex);
  w.in_progress.erase(counter);
}

std::string numbered_temp(std::string_view base, pid_t pid, std::uint64_t counter) {
  std::string p(base);
  p.append(".").append(std::to_string(pid)).append(".").append(std::to_string(counter));
  p.append(kTempSuffix);
  return p;
}

bool parse_digits(std::string_view text, std::uint64_t& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Whether `entry` is a temporary file of a write of `name`: the old "<name>.tmp", or
// "<name>.<pid>.<counter>.tmp", whose numbers go to pid and counter (left alone otherwise).
bool temp_of(std::string_view entry, std::string_view name, std::uint64_t& pid,
             std::uint64_t& counter) {
  if (!entry.starts_with(name) || !entry.ends_with(kTempSuffix)) return false;
  std::string_view middle = entry.substr(name.size());
  middle.remove_suffix(kTempSuffix.size());
  if (middle.empty()) return true;
  if (!middle.starts_with('.')) return false;
  middle.remove_prefix(1);
  const size_t dot = middle.find('.');
  if (dot == std::string_view::npos) return false;
  return parse_digits(middle.substr(0, dot), pid) && parse_digits(middle.substr(dot + 1), counter);
}

// Opens a fresh temporary file beside `target`. O_EXCL: the name is this write's alone. It can
// only be taken by a leftover of an earlier process that had the same pid; the next counter is
// then tried. The counter stays registered as in progress (end_write) when a file is given.
int open_temp(const std::string& target, std::uint64_t& counter, std::string& temp) {
  const pid_t pid = ::getpid();
  for (int attempt = 0; attempt < 64; ++attempt) {
    counter = begin_write();
    temp = numbered_temp(target, pid, counter);
    const int fd = open_retrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    const int error = errno;
    end_write(counter);
    if (error != EEXIST) return -1;
  }
  return -1;
}

// Writes the contents to a flushed temporary file beside `target`; false (and nothing left
// behind) if that fails.
bool write_temp(const std::string& target, std::string_view contents, std::uint64_t& counter,
                std::string& temp) {
  const int fd = open_temp(target, counter, temp);
  if (fd < 0) return false;
  bool ok = write_all(fd, contents) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    end_write(counter);
  }
  return ok;
}

ReadResult unreadable(std::string why) {
  return ReadResult{ReadStatus::kUnreadable, {}, std::move(why)};
}

ReadResult too_large(std::size_t max_bytes) {
  return ReadResult{ReadStatus::kTooLarge, {}, "more than " + std::to_string(max_bytes) + " bytes"};
}

std::string why_unopened(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "no permission";
    case EISDIR:
      return "a folder";
    case ENXIO:  // a socket, or a device with nothing behind it
    case ENODEV:
      return "not a regular file";
    default:
      return error_text(error);
  }
}

}  // namespace

// The flock on the folder's lock file. One per folder and process: the storages of this
// process share it, and the lock goes with the last of them. A child made by fork inherits
// its parent's hold but not the right to it (pid).
struct FolderStorage::Hold {
  using Key = std::pair<dev_t, ino_t>;
  int fd;
  pid_t pid;
  Key key;
  Hold(int f, pid_t p, Key k) : fd(f), pid(p), key(k) {}
  ~Hold() {
    std::lock_guard lock(mutex());
    const auto it = held().find(key);
    if (it != held().end() && it->second.expired()) held().erase(it);
    ::close(fd);
  }
  // Never destroyed: a storage may outlive static destruction.
  static std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
  }
  static std::map<Key, std::weak_ptr<Hold>>& held() {
    static auto* h = new std::map<Key, std::weak_ptr<Hold>>;
    return *h;
  }
};

namespace {

// Whether `path` is the file `name` of `folder`, or (name empty) any file of it; no path is
// made for the comparison.
bool in_folder(std::string_view path, std::string_view folder, std::string_view name) {
  if (path.size() <= folder.size() || !path.starts_with(folder) || path[folder.size()] != '/')
    return false;
  return name.empty() || path.substr(folder.size() + 1) == name;
}

// Texts in slots that keep their room: a slot emptied and filled again allocates only when the
// new text is longer than any it held, so the save points of a warm game allocate nothing.
void keep_text(std::string& slot, std::string_view text) { slot.assign(text); }

// Room made when the storage is made, for the records of a save point (up to some 5 KB each,
// four or five to a batch), so that even a session's first save point allocates nothing here;
// slots added later get the same room, since slots trade their texts between batches.
constexpr size_t kFilesRoom = 8, kPathRoom = 256, kContentsRoom = 8192;

// The files handed over to a batch and not yet written, by path, once per batch they are in:
// every storage of this process on the folder (tests open several) waits for one of them
// before it looks at that file. The first `count` paths are in use; the others keep their room
// for the next.
struct Unwritten {
  std::mutex mutex;
  std::condition_variable written;
  std::vector<std::string> paths;
  size_t count = 0;

  bool any(std::string_view folder, std::string_view name) const {
    return std::any_of(paths.begin(), paths.begin() + long(count),
                       [&](const std::string& p) { return in_folder(p, folder, name); });
  }
  // Room for the paths of a few save points, so that a path longer than the slot it lands in
  // (a picture's after a record's) allocates nothing: a batch being written, one waiting and one
  // being made, and the pictures beside them.
  Unwritten() {
    paths.resize(3 * kFilesRoom + 8);
    for (std::string& p : paths) p.reserve(kPathRoom);
  }
  void add(std::string_view path) {
    if (count == paths.size()) paths.emplace_back().reserve(kPathRoom);
    keep_text(paths[count++], path);
  }
  void drop(std::string_view path) {
    const auto end = paths.begin() + long(count);
    const auto it = std::find(paths.begin(), end, path);
    if (it == end) return;
    std::swap(*it, paths[--count]);  // the emptied slot keeps its room at the end
  }
};

Unwritten& unwritten();

#if !defined(__EMSCRIPTEN__)
// A process forked while a writer thread is in the middle of a batch would copy the locks that
// thread holds (the allocator's among them) with no thread left to let them go, and the batch's
// files half written. A fork therefore waits until every batch handed over is written, and
// keeps the list of unwritten files locked across it.
void before_fork() {
  Unwritten& u = unwritten();
  std::unique_lock lock(u.mutex);
  u.written.wait(lock, [&] { return u.count == 0; });
  (void)lock.release();
}
void after_fork() { unwritten().mutex.unlock(); }
#endif

Unwritten& unwritten() {
  // Never destroyed: storages may outlive static destruction.
  static Unwritten* u = [] {
    auto* made = new Unwritten;
#if !defined(__EMSCRIPTEN__)
    ::pthread_atfork(before_fork, after_fork, after_fork);
#endif
    return made;
  }();
  return *u;
}

}  // namespace

// The batches of one storage and the thread that writes them. The game thread collects a batch
// in `open` and hands it over into `queued`, where the thread takes it from into `writing`.
// The three are swapped, not copied, and a file's slot keeps the room of its texts, so once
// each has held a save point's files a save point allocates nothing on the game thread. The
// writer thread allocates the names of its temporary files, on its own thread.
struct FolderStorage::Writer {
  struct File {
    std::string path, contents;
    ContentsMaker* maker = nullptr;  // when set, it makes the contents as the file is written
    bool removed = false;            // the file is to go, not to be written
  };
  struct Batch {
    std::vector<File> files;  // the first `count` are in the batch
    size_t count = 0;

    Batch() {
      files.reserve(kFilesRoom);
      while (files.size() < kFilesRoom) add_room();
    }
    void add_room() {
      File& f = files.emplace_back();
      f.path.reserve(kPathRoom);
      f.contents.reserve(kContentsRoom);
    }
    bool empty() const { return count == 0; }
    std::span<File> used() { return std::span(files).first(count); }
    File* find(std::string_view folder, std::string_view name) {
      for (File& f : used())
        if (in_folder(f.path, folder, name)) return &f;
      return nullptr;
    }
    File& add() {
      if (count == files.size()) add_room();
      return files[count++];
    }
  };

  pid_t pid = ::getpid();  // a child made by fork has no thread writing for it
  int depth = 0;           // begin_batch calls not yet ended; game thread only
  Batch open;              // game thread only
  std::mutex mutex;
  std::condition_variable wake;
  Batch queued;
  Batch writing;  // the writer thread's only
  bool stop = false, failed = false;
  bool running = false;  // the thread is in its loop
  std::thread thread;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A build without threads (the autoplayer under node) writes each batch as it is handed over.
  explicit Writer(const std::string& folder) : folder_(folder) {}
  std::string folder_;
#else
  // Starts the thread at once: starting it at the first save point would allocate there.
  // The storage is ready only once the thread is in its loop: a thread still starting holds
  // locks of the allocator for a moment, and a process forked then (another copy of the game
  // in the tests) would wait for them for ever.
  explicit Writer(const std::string& folder) : thread([this, folder] { run(folder); }) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return running; });
  }
#endif

  bool is_open(std::string_view folder, std::string_view name) {
    return open.find(folder, name) != nullptr;
  }

  File& keep(const std::string& folder, std::string_view name, std::string_view contents,
             ContentsMaker* maker = nullptr) {
    File* f = open.find(folder, name);
    if (f == nullptr) {
      f = &open.add();
      f->path.clear();
      f->path.append(folder).append("/").append(name);
    }
    keep_text(f->contents, contents);
    f->maker = maker;
    f->removed = false;
    return *f;
  }

  void keep_removal(const std::string& folder, std::string_view name) {
    keep(folder, name, {}).removed = true;
  }

  void hand_over() {
    if (open.empty()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A build without threads (the autoplayer under node) writes the batch here, in the same
    // temporary files and renames the writer would use.
    {
      std::lock_guard lock(mutex);
      failed |= !write_batch(folder_, open.used());
    }
    open.count = 0;
    return;
#else
    {
      Unwritten& u = unwritten();
      std::scoped_lock lock(mutex, u.mutex);
      if (queued.empty()) {
        std::swap(open, queued);
        for (const File& f : queued.used()) u.add(f.path);
      } else {
        for (File& f : open.used()) {
          // A file written again before the writer took it is written once, with the last
          // record.
          File* same = nullptr;
          for (File& q : queued.used())
            if (q.path == f.path) same = &q;
          if (same != nullptr) {
            std::swap(same->contents, f.contents);
            same->maker = f.maker;
            same->removed = f.removed;
          } else {
            u.add(f.path);
            File& q = queued.add();
            std::swap(q.path, f.path);
            std::swap(q.contents, f.contents);
            q.maker = f.maker;
            q.removed = f.removed;
          }
        }
      }
    }
    open.count = 0;
    wake.notify_one();
#endif
  }

  void run(const std::string& folder) {
    std::unique_lock lock(mutex);
    running = true;
    wake.notify_all();  // the storage being made waits for this
    for (;;) {
      wake.wait(lock, [&] { return stop || !queued.empty(); });
      if (queued.empty()) return;
      std::swap(queued, writing);
      lock.unlock();
      const bool ok = write_batch(folder, writing.used());
      // The failure is on record before the batch counts as written: settle() looks at it
      // as soon as nothing is left unwritten.
      lock.lock();
      failed |= !ok;
      lock.unlock();
      {
        Unwritten& u = unwritten();
        std::lock_guard done(u.mutex);
        for (const File& f : writing.used()) u.drop(f.path);
      }
      writing.count = 0;
      unwritten().written.notify_all();
      lock.lock();
    }
  }

  // Every file to its own flushed temporary file first, then each renamed over its old one:
  // a crash at any moment leaves each file its old record or its new one. One flush of the
  // folder then makes the renames last.
  static bool write_batch(const std::string& folder, std::span<const File> batch) {
    struct Ready {
      std::string temp;
      const std::string* target;
      std::uint64_t counter;
    };
    std::vector<Ready> ready;
    ready.reserve(batch.size());
    bool ok = true;
    std::string made;
    bool removals = false;
    for (const File& f : batch) {
      if (f.removed) {
        removals = true;
        continue;
      }
      Ready r{{}, &f.path, 0};
      std::string_view contents = f.contents;
      if (f.maker != nullptr) {
        made.clear();
        if (!f.maker->make(made)) {
          ok = false;
          continue;
        }
        contents = made;
      }
      if (write_temp(f.path, contents, r.counter, r.temp))
        ready.push_back(std::move(r));
      else
        ok = false;
    }
    for (const Ready& r : ready) {
      if (::rename(r.temp.c_str(), r.target->c_str()) != 0) {
        ::unlink(r.temp.c_str());
        ok = false;
      }
      end_write(r.counter);
    }
    for (const File& f : batch)
      if (f.removed && ::unlink(f.path.c_str()) != 0 && errno != ENOENT) ok = false;
    return ((ready.empty() && !removals) || sync_folder(folder)) && ok;
  }
};

FolderStorage::Writer& FolderStorage::writer() const {
  if (writer_ && writer_->pid != ::getpid()) {
    // Inherited through fork: the parent's thread is not here, and its batches are its own.
    (void)writer_.release();
  }
  if (!writer_) writer_ = std::make_unique<Writer>(folder_);
  return *writer_;
}

void FolderStorage::wait_for(std::string_view name) const {
  Writer& w = writer();
  if (name.empty() ? !w.open.empty() : w.is_open(folder_, name)) w.hand_over();
  Unwritten& u = unwritten();
  std::unique_lock lock(u.mutex);
  u.written.wait(lock, [&] { return !u.any(folder_, name); });
}

void FolderStorage::begin_batch() { ++writer().depth; }

void FolderStorage::end_batch() {
  Writer& w = writer();
  if (w.depth > 0 && --w.depth == 0) w.hand_over();
}

bool FolderStorage::settle() {
  if (!writer_) return true;
  wait_for({});
  Writer& w = writer();
  std::lock_guard lock(w.mutex);
  const bool ok = !w.failed;
  w.failed = false;
  return ok;
}

FolderStorage::~FolderStorage() {
  if (!writer_) return;
  if (writer_->pid != ::getpid()) {
    (void)writer_.release();
    return;
  }
  Writer& w = *writer_;
  w.hand_over();
  {
    std::lock_guard lock(w.mutex);
    w.stop = true;
  }
  w.wake.notify_one();
  if (w.thread.joinable()) w.thread.join();  // it writes what is queued before it stops
}

FolderStorage::FolderStorage(std::string folder) : folder_(std::move(folder)) {
  // A folder that cannot be made shows up as failing reads and writes and in folder_problem(),
  // not as a crash.
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) made_error_ = ec.message();
  writer();
}

std::string FolderStorage::path(std::string_view name) const {
  if (!safe_name(name)) return {};
  std::string p;
  p.reserve(folder_.size() + 1 + name.size());
  p.append(folder_).append("/").append(name);
  return p;
}

void FolderStorage::path(std::string_view name, std::string& out) const {
  out.clear();
  if (safe_name(name)) out.append(folder_).append("/").append(name);
}

ReadResult FolderStorage::read_file(std::string_view name, std::size_t max_bytes) const {
  ReadResult result;
  result.status = read_into(name, max_bytes, result.contents, result.why);
  if (result.status != ReadStatus::kRead) result.contents.clear();
  return result;
}

ReadStatus FolderStorage::read_into(std::string_view name, std::size_t max_bytes,
                                    std::string& contents, std::string& why) const {
  contents.clear();
  why.clear();
  const auto refused = [&why](ReadResult r) {
    why = std::move(r.why);
    return r.status;
  };
  if (!safe_name(name)) return refused(unreadable("not a save file name"));
  if (folder_.size() + 1 + name.size() >= PATH_MAX)
    return refused(unreadable(why_unopened(ENAMETOOLONG)));
  wait_for(name);
  const FilePath file(folder_, name);
  // O_NONBLOCK: a pipe opens at once instead of waiting for a writer, and is then refused.
  const int fd = open_retrying(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      if (present(name)) return refused(unreadable("a broken link"));
      return ReadStatus::kMissing;
    }
    return refused(unreadable(why_unopened(error)));
  }
  const Descriptor closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return refused(unreadable(error_text(errno)));
  if (S_ISDIR(st.st_mode)) return refused(unreadable("a folder"));
  if (!S_ISREG(st.st_mode)) return refused(unreadable("not a regular file"));
  if (std::uintmax_t(st.st_size) > max_bytes) return refused(too_large(max_bytes));
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

  // One byte more than the size told, to see the end; never more than max_bytes + 1, however
  // much the file grows meanwhile.
  const size_t cap = max_bytes == SIZE_MAX ? max_bytes : max_bytes + 1;
  contents.resize(size_t(st.st_size) + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == contents.size()) {
      if (filled >= cap) break;
      contents.resize(std::min(cap, std::max<size_t>(filled * 2, 4096)));
    }
    const ssize_t n = ::read(fd, contents.data() + filled, contents.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      contents.clear();
      return refused(unreadable(error_text(errno)));
    }
    if (n == 0) break;
    filled += size_t(n);
  }
  if (filled > max_bytes) {
    contents.clear();
    return refused(too_large(max_bytes));
  }
  contents.resize(filled);
  return ReadStatus::kRead;
}

std::optional<std::string> FolderStorage::read(std::string_view name) const {
  ReadResult r = read_file(name, SIZE_MAX);
  if (r.status != ReadStatus::kRead) return std::nullopt;
  return std::move(r.contents);
}

bool FolderStorage::present(std::string_view name) const {
  if (!safe_name(name)) return false;
  wait_for(name);
  struct stat st;
  if (::lstat(FilePath(folder_, name).c_str(), &st) == 0) return true;
  // Any other failure cannot tell: say something is there, so that nothing gets overwritten.
  return errno != ENOENT && errno != ENOTDIR;
}

std::string FolderStorage::describe() const {
  std::string shown = folder_;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

bool FolderStorage::write(std::string_view name, std::string_view contents) {
  if (!safe_name(name) || !may_change(name)) return false;
  if (Writer& w = writer(); w.depth > 0) {
    w.keep(folder_, name, contents);
    return true;
  }
  wait_for(name);  // an earlier batch's record of it must not land after this one
  const std::string target = path(name);
  std::uint64_t counter = 0;
  std::string temp;
  if (!write_temp(target, contents, counter, temp)) return false;
  const bool ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  end_write(counter);
  return ok && sync_folder(folder_);
}

bool FolderStorage::write_made(std::string_view name, ContentsMaker& maker) {
  if (!safe_name(name) || !may_change(name)) return false;
  // A batch of its own (or a part of the open one): the maker runs on the writer thread.
  begin_batch();
  writer().keep(folder_, name, {}, &maker);
  end_batch();
  return true;
}

bool FolderStorage::exists(std::string_view name) const {
  if (!safe_name(name)) return false;
  wait_for(name);
  return is_regular_file(FilePath(folder_, name).c_str());
}

bool FolderStorage::remove(std::string_view name) {
  if (!safe_name(name) || !may_change(name)) return false;
  if (Writer& w = writer(); w.depth > 0) {
    // In a batch the file goes with the batch's writes, off the game thread (the death frame
    // clears the old pictures so).
    const bool kept = w.is_open(folder_, name);
    if (!kept) wait_for(name);
    if (!kept && !is_regular_file(FilePath(folder_, name).c_str())) return false;
    w.keep_removal(folder_, name);
    return true;
  }
  wait_for({});
  const FilePath file(folder_, name);
  if (!is_regular_file(file.c_str())) return false;
  return ::unlink(file.c_str()) == 0 && sync_folder(folder_);
}

bool FolderStorage::rename(std::string_view from, std::string_view to) {
  if (!safe_name(from) || !safe_name(to) || !may_change(from) || !may_change(to)) return false;
  wait_for({});
  if (!is_regular_file(FilePath(folder_, from).c_str())) return false;
  if (from == to) return true;
  return ::rename(path(from).c_str(), path(to).c_str()) == 0 && sync_folder(folder_);
}

void FolderStorage::each_file(std::string_view pattern, FileVisitor visit) const {
  if (pattern.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return;
  wait_for({});
  DIR* dir = ::opendir(folder_.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!safe_name(name) || !wildcard_match(pattern, name)) continue;
    if (!is_regular_file(FilePath(folder_, name).c_str())) continue;
    visit(name);
  }
  ::closedir(dir);
}

std::vector<std::string> FolderStorage::find(std::string_view pattern) const {
  std::vector<std::string> names;
  auto collect = [&](std::string_view name) { names.emplace_back(name); };
  each_file(pattern, collect);
  std::sort(names.begin(), names.end());
  return names;
}

bool FolderStorage::hold_folder() {
  if (holds_folder()) return true;
  // A hold inherited through fork is dropped before the registry's lock is taken: it may be
  // the last reference, and its destructor takes that lock.
  hold_.reset();

  const std::string lock_path = folder_ + "/" + std::string(kLockName);
  int fd = open_retrying(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // A lock file made earlier in a folder that has become read-only locks as well read-only.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = open_retrying(lock_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const Hold::Key key{st.st_dev, st.st_ino};
  const pid_t pid = ::getpid();

  std::shared_ptr<Hold> found;  // released after the registry's lock, for the same reason
  std::lock_guard lock(Hold::mutex());
  auto& held = Hold::held();
  if (const auto it = held.find(key); it != held.end()) found = it->second.lock();
  if (found && found->pid == pid) {
    ::close(fd);
    hold_ = found;
    return true;
  }
  int r;
  do r = ::flock(fd, LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) {
    ::close(fd);
    return false;
  }
  // Locked, or a file system without flock (ENOLCK, EOPNOTSUPP): held as well as it can be.
  hold_ = std::make_shared<Hold>(fd, pid, key);
  held[key] = hold_;
  return true;
}

bool FolderStorage::holds_folder() const { return hold_ && hold_->pid == ::getpid(); }

void FolderStorage::remove_stale_temporaries(std::string_view name) {
  if (!safe_name(name) || !holds_folder()) return;
  const std::uint64_t pid = std::uint64_t(::getpid());
  bool removed = false;
  {
    // No write of this process starts or ends during the sweep.
    Writes& w = writes();
    std::lock_guard lock(w.mutex);
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
      std::uint64_t their_pid = 0, counter = 0;
      if (!temp_of(entry->d_name, name, their_pid, counter)) continue;
      if (their_pid == pid && w.in_progress.contains(counter)) continue;
      stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& entry : stale) {
      removed |= ::unlink((folder_ + "/" + entry).c_str()) == 0;  // a folder of that name stays
    }
  }
  if (removed) sync_folder(folder_);
}

std::string FolderStorage::folder_problem() const {
  struct stat st;
  if (::stat(folder_.c_str(), &st) != 0) {
    const int error = errno;
    if (!made_error_.empty()) return "cannot be made: " + made_error_;
    if (error == ENOENT) return "is missing";
    return "cannot be reached: " + error_text(error);
  }
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  // A real file made and removed: permission bits do not stop root, a read-only mount or a
  // full disk does.
  const std::uint64_t counter = begin_write();
  const std::string probe =
      numbered_temp(folder_ + "/" + std::string(kProbeName), ::getpid(), counter);
  const int fd = open_retrying(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const int error = errno;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
  end_write(counter);
  if (fd < 0) return "is not writable: " + error_text(error);
  return {};
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Greedy matching with one backtrack point: on a mismatch, the last "*" takes one more
  // character. Linear in practice, never exponential.
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace glacimo
