// The lines of the game's own text files (the progress file, the daily bests, the ghosts).
#pragma once

#include <string_view>
#include <vector>

namespace glacimo {

// The text's lines, each without its line break (a "\r" before it is dropped too, as a file
// that went through another system's editor or mail may have gained one).
std::vector<std::string_view> lines_of(std::string_view text);

}  // namespace glacimo
