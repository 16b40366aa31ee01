// Stand-in synthesizer so that the asset loader links before the real one is merged: it makes
// no sounds. Delete this file when engine/audio/synth.cpp arrives.
#include "engine/audio/synth.hpp"

namespace glacimo {

std::vector<SoundBuffer> synthesize_sounds(std::string_view, std::string_view) { return {}; }
std::vector<SoundBuffer> synthesize_music(std::string_view, std::string_view) { return {}; }

}  // namespace glacimo
