// The credits screen `credits` (objCredits): who made the game, and every library the program
// ships with and its licence.
#pragma once

#include <span>
#include <string_view>

#include "screens/screen_frame.hpp"

namespace glacimo {

inline constexpr std::string_view kMadeBy = "Made by the Glacimo team";

struct LibraryCredit {
  std::string_view library, licence;
};
// The libraries the program links, in the order of the build.
std::span<const LibraryCredit> library_credits();

class objCredits : public objScreenFrame {
  GLACIMO_KIND(objCredits, objScreenFrame)
 public:
  static constexpr double kMadeByY = 60;
  static constexpr double kLibrariesY = 84;  // the heading over the libraries
  static constexpr double kFirstLibraryY = 100;
  static constexpr double kLibraryGap = 22;  // a library's name, its licence below, then a gap
  static constexpr double kLicenceBelow = 9;

  void on_create() override;
  void on_draw(Canvas& canvas) override;
};

}  // namespace glacimo
