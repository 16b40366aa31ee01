// A storage area held in memory, for tests, fuzzing and benchmarks of the save records.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/storage.hpp"

namespace glacimo {

// Like a folder, it can hold things that are there but cannot be read, stand for a folder
// another copy of the game holds, and keep a problem to report.
class MemoryStorage : public Storage {
 public:
  std::map<std::string, std::string, std::less<>> files;
  // Names where something is there that cannot be read: with an entry in `files` too, a save
  // without read permission (exists() is true), without one a folder or a pipe. read_file says
  // kUnreadable, read() nullopt and present() true; a write replaces it.
  std::set<std::string, std::less<>> unreadable;
  bool held_elsewhere = false;     // hold_folder() fails, as with another copy running
  std::string problem;             // what folder_problem() says
  std::vector<std::string> swept;  // the names remove_stale_temporaries was called for

  std::optional<std::string> read(std::string_view name) const override {
    if (unreadable.contains(name)) return std::nullopt;
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  ReadResult read_file(std::string_view name, std::size_t max_bytes) const override {
    if (unreadable.contains(name)) return {ReadStatus::kUnreadable, {}, "no permission"};
    const auto it = files.find(name);
    if (it == files.end()) return {};
    if (it->second.size() > max_bytes) {
      return {ReadStatus::kTooLarge, {}, "more than " + std::to_string(max_bytes) + " bytes"};
    }
    return {ReadStatus::kRead, it->second, {}};
  }
  bool present(std::string_view name) const override {
    return files.contains(name) || unreadable.contains(name);
  }
  bool write(std::string_view name, std::string_view contents) override {
    if (!may_change(name)) return false;
    if (const auto it = unreadable.find(name); it != unreadable.end()) unreadable.erase(it);
    files.insert_or_assign(std::string(name), std::string(contents));
    return true;
  }
  bool exists(std::string_view name) const override { return files.contains(name); }
  bool remove(std::string_view name) override {
    if (!may_change(name)) return false;
    const auto it = files.find(name);
    if (it == files.end()) return false;
    files.erase(it);
    return true;
  }
  bool rename(std::string_view from, std::string_view to) override {
    if (!may_change(from) || !may_change(to)) return false;
    const auto it = files.find(from);
    if (it == files.end()) return false;
    std::string contents = std::move(it->second);
    files.erase(it);
    files.insert_or_assign(std::string(to), std::move(contents));
    return true;
  }
  std::vector<std::string> find(std::string_view pattern) const override {
    std::vector<std::string> names;
    for (const auto& [name, contents] : files) {
      if (wildcard_match(pattern, name)) names.push_back(name);
    }
    return names;
  }
  std::string path(std::string_view) const override { return {}; }
  std::string describe() const override { return "memory"; }
  bool hold_folder() override { return !held_elsewhere; }
  bool holds_folder() const override { return !held_elsewhere; }
  void remove_stale_temporaries(std::string_view name) override { swept.emplace_back(name); }
  std::string folder_problem() const override { return problem; }
};

}  // namespace glacimo
