// The text files of assets/, compiled into the program (see cmake/bundle_assets.cmake).
#pragma once

#include <span>
#include <string_view>

namespace glacimo {

struct BundledAsset {
  std::string_view path;  // relative to assets/, e.g. "sprites/penguin.txt"
  std::string_view text;
};

std::span<const BundledAsset> bundled_assets();

}  // namespace glacimo
