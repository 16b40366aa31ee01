// What every storage leaves alone, whatever its backend.
#include "platform/storage.hpp"

#include <algorithm>
#include <string>

namespace glacimo {

void Storage::each_file(std::string_view pattern, FileVisitor visit) const {
  // find() runs once, before the first visit, and the loop walks that one result.
  for (const std::string& name : find(pattern)) visit(name);
}

bool Storage::write_made(std::string_view name, ContentsMaker& maker) {
  std::string contents;
  // When the maker returns false, write() is not called and whatever it put in contents is
  // dropped.
  return maker.make(contents) && write(name, contents);
}

ReadStatus Storage::read_into(std::string_view name, std::size_t max_bytes, std::string& contents,
                              std::string& why) const {
  ReadResult got = read_file(name, max_bytes);
  // Both strings are replaced whatever the status, so no text from an earlier read stays behind.
  contents.assign(got.contents);
  why.assign(got.why);
  return got.status;
}

void Storage::keep_untouched(std::string_view name) {
  // A name already listed is not added again.
  if (!untouched(name)) untouched_.emplace_back(name);
}

void Storage::release(std::string_view name) {
  // Names match exactly, not as patterns; an unlisted one changes nothing.
  std::erase_if(untouched_, [&](const std::string& n) { return n == name; });
}

bool Storage::untouched(std::string_view name) const {
  return std::find(untouched_.begin(), untouched_.end(), name) != untouched_.end();
}

}  // namespace glacimo
