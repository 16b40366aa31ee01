// The application's storage area: small named files in one folder. Every write goes through
// a temporary file that is flushed and renamed over the old one, so a crash at any instant
// leaves either the old file or the new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glacimo {

class Storage {
 public:
  virtual ~Storage() = default;
  virtual std::optional<std::string> read(std::string_view name) const = 0;
  virtual bool write(std::string_view name, std::string_view contents) = 0;
  virtual bool exists(std::string_view name) const = 0;
  virtual bool remove(std::string_view name) = 0;
  virtual bool rename(std::string_view from, std::string_view to) = 0;
  // Names of the files matching a pattern with "*" wildcards (e.g. "*.png"), sorted.
  virtual std::vector<std::string> find(std::string_view pattern) const = 0;
  // A path a library can open directly (PNG writing); empty where there is none.
  virtual std::string path(std::string_view name) const = 0;
};

// Storage in a folder of the file system. Names are plain file names: "", ".", "..", a name
// holding '/', '\\' or NUL, and names ending in ".tmp" (kept for writes in progress) are
// refused (false, nullopt or an empty path), so no name reaches outside the folder.
// read gives nullopt for a missing file; remove gives false when there is nothing to remove;
// rename replaces an existing `to`; find ignores the temporary files of unfinished writes.
class FolderStorage : public Storage {
 public:
  explicit FolderStorage(std::string folder);  // created if missing
  const std::string& folder() const { return folder_; }

  std::optional<std::string> read(std::string_view name) const override;
  bool write(std::string_view name, std::string_view contents) override;
  bool exists(std::string_view name) const override;
  bool remove(std::string_view name) override;
  bool rename(std::string_view from, std::string_view to) override;
  std::vector<std::string> find(std::string_view pattern) const override;
  std::string path(std::string_view name) const override;

 private:
  std::string folder_;
};

// True if the name matches the pattern, where "*" matches any run of characters.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace glacimo
