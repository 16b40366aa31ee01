// The about screen `about` (objAbout): who made the game, the ways to the makers' pages, the
// credits screen and the version.
#pragma once

#include <string>

#include "screens/screen_frame.hpp"

namespace glacimo {

inline constexpr std::string_view kAuthor = "the Glacimo team";
inline constexpr std::string_view kMakerCredit = "Made with care by the Glacimo team";
// The project gives no version number of its own.
inline constexpr std::string_view kVersionLabel = "v1.4..2";

class objAbout : public objScreenFrame {
  GLACIMO_KIND(objAbout, objScreenFrame)
 public:
  static constexpr double kTextY = 54;
  static constexpr double kTextMargin = 32;  // the paragraph wraps at the view's width less this
  static constexpr double kLineSep = 9;
  static constexpr double kSocialBelowMiddle = 16;
  static constexpr double kSocialGap = 24;
  static constexpr double kCreditsBelowMiddle = 48;  // CREDITS, below the social buttons' row
  static constexpr double kMakerAbove = 60;
  static constexpr double kVersionX = 5;

  std::string text;  // the paragraph, put together once

  void on_create() override;
  void on_draw(Canvas& canvas) override;
};

}  // namespace glacimo
