// The browser's saves: the folder's changes, each followed by a copy to IndexedDB.
#include "platform/web/web_storage.hpp"

#include <emscripten.h>

#include <cstdlib>

namespace glacimo {

// The formatter would split JavaScript's ===: the page script keeps its own layout.
// clang-format off
// The page's glacimoSync (web/index.html) batches the copies; before the page has set it up
// nothing is copied, and the next change copies everything.
EM_JS(void, glacimo_js_request_sync, (), {
  if (Module.glacimoSync) Module.glacimoSync();
});

EM_JS(int, glacimo_js_holds_saves, (), { return Module.glacimoHoldsSaves === false ? 0 : 1; });

// Why IndexedDB could not give the saves, or "".
EM_JS(char*, glacimo_js_save_problem, (), {
  var why = Module.glacimoSaveProblem || "";
  var n = lengthBytesUTF8(why) + 1;
  var p = _malloc(n);
  stringToUTF8(why, p, n);
  return p;
});
// clang-format on

void request_save_sync() { glacimo_js_request_sync(); }

std::string WebStorage::folder_problem() const {
  std::string problem = FolderStorage::folder_problem();
  if (!problem.empty()) return problem;
  char* why = glacimo_js_save_problem();
  problem = why;
  std::free(why);
  return problem;
}

bool WebStorage::hold_folder() { return glacimo_js_holds_saves() != 0; }
bool WebStorage::holds_folder() const { return glacimo_js_holds_saves() != 0; }

bool WebStorage::write(std::string_view name, std::string_view contents) {
  const bool ok = FolderStorage::write(name, contents);
  if (ok) request_save_sync();
  return ok;
}

bool WebStorage::remove(std::string_view name) {
  const bool ok = FolderStorage::remove(name);
  if (ok) request_save_sync();
  return ok;
}

bool WebStorage::rename(std::string_view from, std::string_view to) {
  const bool ok = FolderStorage::rename(from, to);
  if (ok) request_save_sync();
  return ok;
}

}  // namespace glacimo
