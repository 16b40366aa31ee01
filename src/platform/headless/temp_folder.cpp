// The self-removing temporary folder of tests and tools.
#include "platform/headless/temp_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace glacimo {

TempFolder::TempFolder() {
  std::string name = "/tmp/glacimo-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs this writable buffer, and name
  // then holds the real path at the same length.
  if (!::mkdtemp(name.data()))
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
  path_ = std::move(name);
}

TempFolder::~TempFolder() { remove_now(); }

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
  if (this != &other) {
    remove_now();
    // Exchanging with an empty string leaves the source owning nothing, so its destructor stops
    // early in remove_now().
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

void TempFolder::remove_now() {
  if (path_.empty()) return;
  // Taking an error code keeps file system errors from throwing out of the destructor or the
  // noexcept move.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  path_.clear();
}

}  // namespace glacimo
