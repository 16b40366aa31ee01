// Moving the player's progress between machines. EXPORT writes every save file into one
// progress file the player keeps (persistence/progress_file.hpp); IMPORT reads one back, checks
// every file in it before anything is replaced, keeps the player's current files aside, writes
// the imported ones and loads the game from them as a fresh start would. The two buttons stand
// side by side on the settings screen.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/widgets.hpp"
#include "platform/platform.hpp"

namespace glacimo {

class Game;
class Storage;

inline constexpr std::size_t kMostProgressBytes = 4u << 20;  // far above ten records and more
inline constexpr std::string_view kProgressStem = "glacimo-progress";
inline constexpr std::string_view kProgressPattern = "glacimo-progress-*.txt";
// The player's files as they were before an import: "set.vkd.before-import", then
// "...before-import2" up to 5 for later imports (the oldest set dropped after that).
inline constexpr std::string_view kBeforeImportSuffix = ".before-import";

// A file a progress file carries: its name in the storage area, what it is for the player
// ("record", "replay"), and what checks it before it may replace the player's own (nullptr:
// carried as it is).
struct CarriedKind {
  std::string_view name;
  std::string_view one, many;
  bool (*valid)(std::string_view contents, std::string* why);
};
std::span<const CarriedKind> carried_files();
const CarriedKind* carried_file(std::string_view name);

// The progress file of what the storage holds now. Files that could not go in (unreadable, or
// ones their loader would set aside) are named in `left_out`, "" when none.
std::string progress_file_text(Storage& storage, std::string* left_out);

struct ImportResult {
  bool changed = false;  // the imported files are in place and the game has loaded them
  std::string message;   // what happened, for the player
};
// IMPORT itself, without a word to the player: `from` names the file in the message.
ImportResult import_progress(Game& game, std::string_view text, std::string_view from);

// What the buttons do, each ending in a message box.
void export_progress(Game& game);
// On the desktop, offers the newest progress file of the documents and downloads folders
// (asking first); in the browser, opens the file picker.
void offer_import(Game& game);
void import_and_tell(Game& game, const OutsideFile& file);

class objExportButton : public objButton {
  GLACIMO_KIND(objExportButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
};

// IMPORT; it also takes a file that comes in while the settings are open (dropped on the
// window: asked first; chosen in the browser's picker: imported at once).
class objImportButton : public objButton {
  GLACIMO_KIND(objImportButton, objButton)
 public:
  static constexpr double kApart = 38;  // EXPORT and IMPORT stand this far left and right
  std::string offered;                  // the file the question asks about, by path
  std::optional<OutsideFile> arrived;   // or the file that came in, read
  void on_create() override;
  void on_step() override;
  void onPress() override;
};

// EXPORT and IMPORT in one row centred on (x, y).
void make_moving_buttons(Game& game, double x, double y);

}  // namespace glacimo
