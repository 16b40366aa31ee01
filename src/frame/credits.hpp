// Who made what the player hears, and where the makers can be found: the one table of music
// credits (the music help button shows it) and the one table of the makers' pages (the about
// screen's social buttons). A page with no address yet gets no button.
#pragma once

#include <string>
#include <string_view>

namespace glacimo {

struct MusicCredit {
  std::string_view title;
  std::string_view composer;
  std::string_view link;  // empty: no link line
};

inline constexpr MusicCredit kMusicCredits[] = {
    {"Glacimo Theme", "The Glacimo team", ""},
};

// "\"<title>\" by#<composer>##<link>" for every piece, the link line left out where there is
// none; pieces are parted by a blank line.
std::string music_credit_text();

struct SocialSite {
  std::string_view site;
  std::string_view picture;  // 16 x 16, origin 8 8, four looks like a button's
  std::string_view url;
};

inline constexpr SocialSite kSocialSites[] = {
    {"website", "spr_social_website", ""},
    {"videos", "spr_social_videos", ""},
    {"forum", "spr_social_forum", ""},
};

}  // namespace glacimo
