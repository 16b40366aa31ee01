// The kinds the game names before they are built, on one list. A kind that exists is referred
// to by its type; only these are looked up by name, and a name that is neither a registered
// kind nor on this list is a slip of the pen that a test catches.
#pragma once

#include <string_view>

namespace glacimo {

struct KindInfo;

namespace kinds_to_come {
// Pickups and power-up effects.
inline constexpr std::string_view kPickup = "objPickup";
inline constexpr std::string_view kCoin = "objCoin";
inline constexpr std::string_view kMagnetEffect = "objMagnetEffect";
inline constexpr std::string_view kFreezeEffect = "objFreezeEffect";
inline constexpr std::string_view kStopTimeEffect = "objStopTimeEffect";
inline constexpr std::string_view kPlasmaball = "objPlasmaball";
// Icicles.
inline constexpr std::string_view kIcicle = "objIcicle";
// Buttons and screens.
inline constexpr std::string_view kPauseButton = "objPauseButton";
inline constexpr std::string_view kJumpButton = "objJumpButton";
inline constexpr std::string_view kControls = "objControls";
inline constexpr std::string_view kBackButton = "objBackButton";
inline constexpr std::string_view kBackButtonIcon = "objBackButtonIcon";
}  // namespace kinds_to_come

// Every name above, and the pickups the power-ups' table names.
inline constexpr std::string_view kKindsToCome[] = {
    kinds_to_come::kPickup,
    kinds_to_come::kCoin,
    kinds_to_come::kMagnetEffect,
    kinds_to_come::kFreezeEffect,
    kinds_to_come::kStopTimeEffect,
    kinds_to_come::kPlasmaball,
    kinds_to_come::kIcicle,
    kinds_to_come::kPauseButton,
    kinds_to_come::kJumpButton,
    kinds_to_come::kControls,
    kinds_to_come::kBackButton,
    kinds_to_come::kBackButtonIcon,
    "objStar",
    "objLightningGem",
    "objFreeze",
    "objBubble",
    "objMagnet",
    "objBomb",
    "objSlowmo",
    "objPlasmaballs",
    "objDoubleSouls",
    "objBigRuby",
};

bool is_kind_to_come(std::string_view name);

// The kind of a name on the list once it is registered; null while it is still to come. The
// registry is complete before the game starts, so callers may keep the answer in a static.
const KindInfo* kind_to_come(std::string_view name);

}  // namespace glacimo
