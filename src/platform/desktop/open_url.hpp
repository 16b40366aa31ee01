// Opening a web address on the desktop: the desktop's opener (xdg-open) is started with the
// address as its one argument, by fork and exec, never through a shell, so nothing in an address
// is ever run as a command. The game neither waits for the browser nor leaves a zombie behind.
#pragma once

#include <string>
#include <string_view>

namespace glacimo {

// An address the game hands on: http, https or mailto, with no spaces or control characters
// (nor a leading "-", which an opener would take for an option).
bool openable_url(std::string_view url);

// The program's path: as given when it holds a '/', else the first executable match in PATH;
// empty when there is none.
std::string find_program(const std::string& program);

// Starts `program` (a path, or a name looked up in PATH) with `argument` as its only argument,
// in a session of its own. True once the program is running; false if it could not be found or
// started.
bool launch_detached(const std::string& program, const std::string& argument);

// openable_url, then the desktop's opener.
bool open_url_on_desktop(const std::string& url);

}  // namespace glacimo
