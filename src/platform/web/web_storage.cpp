// The browser's saves: the folder's changes, each followed by a copy to IndexedDB.
#include "platform/web/web_storage.hpp"

#include <emscripten.h>

namespace glacimo {

// The page's glacimoSync (web/index.html) batches the copies; before the page has set it up
// nothing is copied, and the next change copies everything.
EM_JS(void, glacimo_js_request_sync, (), {
  if (Module.glacimoSync) Module.glacimoSync();
});

void request_save_sync() { glacimo_js_request_sync(); }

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
