// Temporary: the assets branch replaces this file.
#include "engine/assets/assets.hpp"
namespace glacimo {
const SoundBuffer* Assets::find_sound(std::string_view) const { return nullptr; }
}  // namespace glacimo
