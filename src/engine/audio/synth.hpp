// The synthesizer: sound effects from parameter lines (assets/sounds.txt) and music from note
// patterns (assets/music.txt), rendered once at start-up into SoundBuffers, so the game needs
// no audio files. A malformed line is reported with the file name and line number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace glacimo {

struct AssetError;  // engine/assets/asset_error.hpp

// Every sound described in the text; throws AssetError naming file and line on a fault.
std::vector<SoundBuffer> synthesize_sounds(std::string_view file_name, std::string_view text);
// Every music piece described in the text; throws AssetError likewise.
std::vector<SoundBuffer> synthesize_music(std::string_view file_name, std::string_view text);

}  // namespace glacimo
