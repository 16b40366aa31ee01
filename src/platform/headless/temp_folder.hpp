// A fresh, empty folder under /tmp that lives as long as its owner: the storage area of a test
// or a tool run, so that no run sees another's saves.
#pragma once

#include <string>

namespace glacimo {

class TempFolder {
 public:
  // Makes /tmp/glacimo-XXXXXX; throws std::system_error if the folder cannot be made.
  TempFolder();
  ~TempFolder();  // removes the folder and everything in it
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&& other) noexcept;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  void remove_now();
  std::string path_;
};

}  // namespace glacimo
