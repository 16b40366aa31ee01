// The application's storage area: small named files in one folder. Every write goes through
// a temporary file that is flushed and renamed over the old one, so a crash at any instant
// leaves either the old file or the new one.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glacimo {

// What reading a save file found.
enum class ReadStatus {
  kRead,        // a regular file, read whole into `contents`
  kMissing,     // nothing at all under that name
  kUnreadable,  // something is there but cannot be read as a file; `why` says what
  kTooLarge,    // a regular file larger than the limit, not read
};

struct ReadResult {
  ReadStatus status = ReadStatus::kMissing;
  std::string contents;  // only for kRead
  std::string why;       // for kUnreadable and kTooLarge, a few words for the player
};

// A call back for each file name, made from a callable that outlives the call (a lambda
// held in a variable); it copies nothing, so listing files allocates nothing for it.
class FileVisitor {
 public:
  template <typename F>
  FileVisitor(F& f)  // NOLINT: made from the lambda at the call
      : context_(&f), call_([](void* c, std::string_view name) { (*static_cast<F*>(c))(name); }) {}
  void operator()(std::string_view name) const { call_(context_, name); }

 private:
  void* context_;
  void (*call_)(void*, std::string_view);
};

// Contents made only when they are written (a picture encoded from its pixels): on the
// storage's writer thread where it has one, else at once. The maker outlives the write; false
// from make() fails the write and leaves the old file.
class ContentsMaker {
 public:
  virtual bool make(std::string& out) = 0;

 protected:
  ~ContentsMaker() = default;
};

class Storage {
 public:
  virtual ~Storage() = default;
  // The whole file, or nullopt for anything that is not a readable file (missing ones too).
  virtual std::optional<std::string> read(std::string_view name) const = 0;
  virtual bool write(std::string_view name, std::string_view contents) = 0;
  // A write whose contents the maker makes later; false if the name may not be written. A
  // storage with a writer of its own hands it over as a batch of its own, so anything that
  // looks at the file waits for it and settle() reports a failed make or write. This default
  // makes and writes at once.
  virtual bool write_made(std::string_view name, ContentsMaker& maker);
  // True if a regular file is there.
  virtual bool exists(std::string_view name) const = 0;
  virtual bool remove(std::string_view name) = 0;
  virtual bool rename(std::string_view from, std::string_view to) = 0;
  // Names of the files matching a pattern with "*" wildcards (e.g. "*.png"), sorted.
  virtual std::vector<std::string> find(std::string_view pattern) const = 0;
  // The same names one by one, in no set order and without a list (a save point lists the
  // pictures so). This default goes through find(); a storage that can list without
  // allocating does.
  virtual void each_file(std::string_view pattern, FileVisitor visit) const;
  // A path a library can open directly (PNG writing); empty where there is none.
  virtual std::string path(std::string_view name) const = 0;
  // The same into `out`, which a storage may fill without allocating when it has the room.
  virtual void path(std::string_view name, std::string& out) const { out = path(name); }

  // Reads a file of at most max_bytes, telling a missing file from one that is there but
  // cannot be read, so that a save the player cannot read is not taken for a fresh start and
  // overwritten. kMissing exactly when present() is false.
  virtual ReadResult read_file(std::string_view name, std::size_t max_bytes) const = 0;
  // The same into the caller's `contents` (emptied first, its room kept) and `why`: a save
  // point reads into a buffer it keeps, so a storage that reads into it allocates nothing once
  // the buffer has the room. This default goes through read_file.
  virtual ReadStatus read_into(std::string_view name, std::size_t max_bytes, std::string& contents,
                               std::string& why) const;
  // True if anything at all is under that name: a file, a folder, a pipe, a broken link.
  virtual bool present(std::string_view name) const = 0;
  // Where the saves go, for messages to the player.
  virtual std::string describe() const = 0;

  // The rest concerns a folder shared with other programs; a storage without one (memory)
  // gives these answers.

  // Makes this the one copy of the game saving in the folder. False if another process holds
  // the folder (or it cannot be locked at all; folder_problem() then says why): that copy
  // must not write. True again when called again; every storage of this process on the same
  // folder shares the hold.
  virtual bool hold_folder() { return true; }
  virtual bool holds_folder() const { return true; }
  // Removes what interrupted writes of `name` left behind. Call it only once the file itself
  // has been read and found good (the leftovers are then of no use) and while holding the
  // folder (without the hold it removes nothing: a leftover may be another copy's write in
  // progress). Writes in progress in this process are left alone.
  virtual void remove_stale_temporaries(std::string_view) {}
  // Why saves cannot be kept, following describe() in a message ("cannot be made: Permission
  // denied", "is not writable: Read-only file system"); empty when the folder takes files.
  virtual std::string folder_problem() const { return {}; }
  bool folder_usable() const { return folder_problem().empty(); }

  // The saves of one moment (the end of a run writes four or five records) go as one batch:
  // between begin_batch and end_batch a write only checks its name and keeps the contents
  // (answering whether the name may be written), a remove only checks that the file is there,
  // and end_batch hands them all over at once.
  // A storage with a writer of its own writes them off the game thread; the others write each
  // at once. Every file still ends up holding the old record or the new one, never part of
  // one. Batches nest: the outermost end_batch hands the writes over. Anything that looks at a
  // file of a batch not yet written waits for it, so a read always sees the last write.
  virtual void begin_batch() {}
  virtual void end_batch() {}
  // Waits until every batch handed over is written (the game waits here before it exits);
  // false if a write of a batch failed since the last call.
  virtual bool settle() { return true; }

  // What this program leaves alone. A file that is there but could not be read is kept
  // untouched (never written over, renamed or removed) until a read of it succeeds again; and
  // once changes are refused (another copy of the game holds the folder) nothing is changed at
  // all. Every backend's write, rename and remove asks may_change first.
  void keep_untouched(std::string_view name);
  void release(std::string_view name);
  void refuse_changes() { changes_refused_ = true; }
  bool changes_refused() const { return changes_refused_; }
  bool untouched(std::string_view name) const;
  bool may_change(std::string_view name) const { return !changes_refused_ && !untouched(name); }

 private:
  std::vector<std::string> untouched_;
  bool changes_refused_ = false;
};

// One save point's batch, handed over when it goes out of scope.
class SaveBatch {
 public:
  explicit SaveBatch(Storage& storage) : storage_(storage) { storage_.begin_batch(); }
  ~SaveBatch() { storage_.end_batch(); }
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;

 private:
  Storage& storage_;
};

// Storage in a folder of the file system. Names are plain file names: "", ".", "..", a name
// holding '/', '\\' or NUL, names ending in ".tmp" (kept for writes in progress) and names
// starting with ".glacimo" (the folder's lock file and write probe) are refused (false,
// nullopt, kUnreadable or an empty path), so no name reaches outside the folder.
// read gives nullopt for a missing file; remove gives false when there is nothing to remove;
// rename replaces an existing `to`; find ignores the temporary files of unfinished writes.
//
// Reads never block: a pipe, socket or device under a save's name is refused as "not a
// regular file" without waiting for a writer. read() has no size limit (a huge file under a
// record's name still reaches the loader, which sets it aside rather than overwriting it);
// read_file stops at its limit even when the file grows while being read.
//
// A write goes through "<name>.<pid>.<counter>.tmp", made with O_EXCL, so two copies of the
// game writing the same save never share a temporary file; a failed write removes its own.
//
// A batch is written by a thread of the storage's own, started with the storage: every file to its
// flushed temporary file, then the renames, then one flush of the folder for them all. The storage
// waits for it before it goes, so a game that exits has its last saves on disk.
class FolderStorage : public Storage {
 public:
  // Makes the folder and its parents if missing; an error is kept for folder_problem().
  explicit FolderStorage(std::string folder);
  ~FolderStorage() override;
  FolderStorage(const FolderStorage&) = delete;
  FolderStorage& operator=(const FolderStorage&) = delete;
  const std::string& folder() const { return folder_; }

  std::optional<std::string> read(std::string_view name) const override;
  bool write(std::string_view name, std::string_view contents) override;
  bool write_made(std::string_view name, ContentsMaker& maker) override;
  bool exists(std::string_view name) const override;
  bool remove(std::string_view name) override;
  bool rename(std::string_view from, std::string_view to) override;
  std::vector<std::string> find(std::string_view pattern) const override;
  void each_file(std::string_view pattern, FileVisitor visit) const override;
  std::string path(std::string_view name) const override;
  void path(std::string_view name, std::string& out) const override;

  ReadResult read_file(std::string_view name, std::size_t max_bytes) const override;
  ReadStatus read_into(std::string_view name, std::size_t max_bytes, std::string& contents,
                       std::string& why) const override;
  bool present(std::string_view name) const override;
  std::string describe() const override;  // the folder's path, without a closing "/"

  // An exclusive flock on ".glacimo.lock" in the folder, kept until the last storage of this
  // process holding it goes. The lock file stays (removing it would race a copy opening it).
  // Where the file system has no flock at all, the hold is granted: refusing would stop
  // every save there.
  bool hold_folder() override;
  bool holds_folder() const override;
  // Removes "<name>.tmp" and "<name>.<pid>.<counter>.tmp" (numbers only, so another save's
  // leftovers such as "<name>.bak.1.2.tmp" stay).
  void remove_stale_temporaries(std::string_view name) override;
  // Checked on each call, not cached: the folder must be a folder and take a new file (a
  // probe file is made and removed; access(W_OK) would say yes to root on any folder).
  // Besides the two above: "is missing", "cannot be reached: <error>", "is not a folder".
  std::string folder_problem() const override;

  void begin_batch() override;
  void end_batch() override;
  bool settle() override;

 private:
  struct Hold;
  struct Writer;
  // Hands the open batch over and waits until nothing of `name` (of anything, if empty) is
  // left to write.
  void wait_for(std::string_view name) const;
  Writer& writer() const;
  std::string folder_;
  std::string made_error_;                  // why the constructor could not make the folder
  std::shared_ptr<Hold> hold_;              // shared by the storages of this process on the folder
  mutable std::unique_ptr<Writer> writer_;  // made with the storage (again in a forked child)
};

// True if the name matches the pattern, where "*" matches any run of characters.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace glacimo
