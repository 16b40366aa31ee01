// The player's own files on the desktop, outside the storage area: a new file written into a
// folder under a name that never replaces an older one, the newest file of a kind among a few
// folders, and a file read whole up to a limit.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace glacimo {

// Today's local date as "YYYY-MM-DD".
std::string local_date();

// Writes `contents` into `folder` (made, with its parents, if missing) as "<stem>-<date>.txt",
// or "<stem>-<date>-<n>.txt" with the first n from 2 whose name is free; a name is claimed with
// O_EXCL, so no older file is ever written over. The new file's path, or "" (and no partial
// file left) if it could not be written; `why` then says why.
std::string write_new_file(const std::string& folder, std::string_view stem, std::string_view date,
                           std::string_view contents, std::string* why);

// The path of the most recently changed regular file matching `pattern` ("*" wildcards) in any
// of the folders; "" if there is none.
std::string newest_file(std::span<const std::string> folders, std::string_view pattern);

// The file at `path` read whole; a file over max_bytes, or one that is not a regular file,
// comes back with a problem and unread.
OutsideFile read_file_at(const std::string& path, std::size_t max_bytes);

// The whole desktop export: into the documents folder, and a message naming where it went.
ShareResult save_to_documents(std::string_view stem, std::string_view contents);
// The newest matching file in the documents and downloads folders.
std::string newest_in_documents_or_downloads(std::string_view pattern);

// The folder as the player knows it: the home folder written "~".
std::string folder_for_the_player(const std::string& folder);

}  // namespace glacimo
