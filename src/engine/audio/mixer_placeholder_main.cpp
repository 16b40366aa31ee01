// Temporary: the audio branch replaces this file.
#include "engine/audio/mixer.hpp"
namespace glacimo {
Mixer::Mixer(int limit) : limit_(limit) {}
}  // namespace glacimo
