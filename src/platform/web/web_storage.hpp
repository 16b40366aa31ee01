// Saves in the browser: a folder of Emscripten's file system that the page mounts on IndexedDB
// (IDBFS) and fills from it before the game's first frame. Every write keeps the desktop's
// rules inside that folder (a temporary file, flushed, renamed over the old one); each change
// then asks the page to copy the folder to IndexedDB. The copy runs in one IndexedDB
// transaction once the write has finished, so a tab closed at any moment leaves the old
// record or the new one there, and never a temporary file.
#pragma once

#include <string>
#include <string_view>

#include "platform/storage.hpp"

namespace glacimo {

// The folder the page mounts (web/index.html mounts the same path).
inline constexpr const char* kWebSaveFolder = "/saves";

// Asks the page to copy the save folder to IndexedDB soon (at most one copy runs at a time;
// changes made during one are copied by the next).
void request_save_sync();

class WebStorage final : public FolderStorage {
 public:
  explicit WebStorage(std::string folder = kWebSaveFolder) : FolderStorage(std::move(folder)) {}

  bool write(std::string_view name, std::string_view contents) override;
  bool remove(std::string_view name) override;
  bool rename(std::string_view from, std::string_view to) override;
  // The player's saves are in the browser, not in a folder they could open.
  std::string describe() const override { return "this browser's storage"; }
  // The folder's own problems, or IndexedDB's when the page could not load the saves from it
  // (the game then plays on without keeping them).
  std::string folder_problem() const override;
  // Held by the first tab of the game (a Web Lock the page takes before the first frame);
  // a second tab must not save.
  bool hold_folder() override;
  bool holds_folder() const override;
  // A page has no threads for the folder's writer: every write of a batch goes at once.
  void begin_batch() override {}
  void end_batch() override {}
  bool settle() override { return true; }
};

}  // namespace glacimo
