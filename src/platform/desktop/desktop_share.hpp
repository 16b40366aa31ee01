// Sharing on the desktop, which has no share sheet: the text goes to the clipboard and the
// picture is copied into the player's pictures folder, under a name that never replaces an
// older picture; the player is told what was copied and where the picture is.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace glacimo {

// The player's pictures folder: what `xdg-user-dir PICTURES` prints (run by fork and exec, no
// shell), unless it fails or names the home folder itself (no pictures folder set up); else
// $HOME/Pictures. Empty without a home folder.
std::string pictures_folder();

// Another of the player's folders the same way: `xdg-user-dir KIND` ("DOCUMENTS", "DOWNLOAD"),
// else $HOME/<usual> when that is a folder, else the home folder itself. Empty without a home.
std::string user_folder(const char* kind, const char* usual);

// Copies the file at `source` into `folder` (made, with its parents, if missing) as
// "<stem>-<n>.png" with the first n from 1 whose name is free; a name is claimed with O_EXCL,
// so an older picture, or one another program makes meanwhile, is never written over.
// The new file's path, or "" if nothing could be copied (no partial file is left).
std::string copy_picture(const std::string& source, const std::string& folder,
                         std::string_view stem);

// The whole desktop share: `set_clipboard` takes the text; a picture at `image_path` (if not
// empty) is copied into `pictures` under `stem` ("glacimo-score"). ok when the text reached
// the clipboard; the message says what was copied and where the picture went.
ShareResult share_on_desktop(const std::string& text, const std::string& image_path,
                             const std::string& pictures, std::string_view stem,
                             bool (*set_clipboard)(const std::string& text));

}  // namespace glacimo
