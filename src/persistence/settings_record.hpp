// The settings record ("opt.vkd"): the two volumes and the control scheme, for all episodes.
#pragma once

#include <span>
#include <string>

#include "engine/random.hpp"
#include "persistence/record_io.hpp"
#include "persistence/saved_state.hpp"
#include "platform/storage.hpp"

namespace glacimo {

inline constexpr std::string_view kSettingsFile = "opt.vkd";

// The 3 fields in stored order.
std::span<const Field> settings_fields();

// Full sound, no music, tilt controls.
void default_settings(SavedState& state);
// Reads the settings over their defaults. A volume outside 0..1 or a scheme other than 0, 1, 2
// takes its default.
LoadOutcome load_settings(SavedState& state, Storage& storage);
bool save_settings(const SavedState& state, Storage& storage, Random& random);

std::string settings_record_text(const SavedState& state);

}  // namespace glacimo
