// The kinds the game names before they are built, on one list. A kind that exists is referred
// to by its type; only these are looked up by name, and a name that is neither a registered
// kind nor on this list is a slip of the pen that a test catches.
#pragma once

#include <string_view>

namespace glacimo {

struct KindInfo;

namespace kinds_to_come {
// Buttons and screens.
inline constexpr std::string_view kPauseButton = "objPauseButton";
inline constexpr std::string_view kJumpButton = "objJumpButton";
inline constexpr std::string_view kBackButton = "objBackButton";
inline constexpr std::string_view kBackButtonIcon = "objBackButtonIcon";
// The settings screens' widgets.
inline constexpr std::string_view kMusicSlider = "objMusicSlider";
inline constexpr std::string_view kSoundSlider = "objSoundSlider";
inline constexpr std::string_view kTiltTickBox = "objTiltTickBox";
inline constexpr std::string_view kTouchTickBox = "objTouchTickBox";
inline constexpr std::string_view kSwipeTickBox = "objSwipeTickBox";
inline constexpr std::string_view kStatsButton = "objStatsButton";
inline constexpr std::string_view kAboutButton = "objAboutButton";
inline constexpr std::string_view kResetButton = "objResetButton";
inline constexpr std::string_view kCreditsButton = "objCreditsButton";
inline constexpr std::string_view kShareButtonIcon = "objShareButtonIcon";
// The menu's buttons.
inline constexpr std::string_view kPlayButton = "objPlayButton";
inline constexpr std::string_view kPlayButtonIcon = "objPlayButtonIcon";
inline constexpr std::string_view kShopButtonIcon = "objShopButtonIcon";
inline constexpr std::string_view kOptionsButtonIcon = "objOptionsButtonIcon";
inline constexpr std::string_view kLevelsButtonIcon = "objLevelsButtonIcon";
}  // namespace kinds_to_come

// Every name above.
inline constexpr std::string_view kKindsToCome[] = {
    kinds_to_come::kPauseButton,      kinds_to_come::kJumpButton,
    kinds_to_come::kBackButton,       kinds_to_come::kBackButtonIcon,
    kinds_to_come::kMusicSlider,      kinds_to_come::kSoundSlider,
    kinds_to_come::kTiltTickBox,      kinds_to_come::kTouchTickBox,
    kinds_to_come::kSwipeTickBox,     kinds_to_come::kStatsButton,
    kinds_to_come::kAboutButton,      kinds_to_come::kResetButton,
    kinds_to_come::kCreditsButton,    kinds_to_come::kShareButtonIcon,
    kinds_to_come::kPlayButton,       kinds_to_come::kPlayButtonIcon,
    kinds_to_come::kShopButtonIcon,   kinds_to_come::kOptionsButtonIcon,
    kinds_to_come::kLevelsButtonIcon,
};

bool is_kind_to_come(std::string_view name);

// The kind of a name on the list once it is registered; null while it is still to come. The
// registry is complete before the game starts, so callers may keep the answer in a static.
const KindInfo* kind_to_come(std::string_view name);

}  // namespace glacimo
