// A storage area held in memory, for tests, fuzzing and benchmarks of the save records.
#pragma once

#include <map>
#include <string>

#include "platform/storage.hpp"

namespace glacimo {

class MemoryStorage : public Storage {
 public:
  std::map<std::string, std::string, std::less<>> files;

  std::optional<std::string> read(std::string_view name) const override {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool write(std::string_view name, std::string_view contents) override {
    files.insert_or_assign(std::string(name), std::string(contents));
    return true;
  }
  bool exists(std::string_view name) const override { return files.contains(name); }
  bool remove(std::string_view name) override {
    const auto it = files.find(name);
    if (it == files.end()) return false;
    files.erase(it);
    return true;
  }
  bool rename(std::string_view from, std::string_view to) override {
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
};

}  // namespace glacimo
