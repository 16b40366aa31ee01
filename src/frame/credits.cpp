/*
 * Joins the credits table into one message text, where "#" breaks a line and "##" leaves one
 * blank.
 */
#include "frame/credits.hpp"

namespace glacimo {

std::string music_credit_text() {
  std::string text;
  for (const MusicCredit& c : kMusicCredits) {
    if (!text.empty()) text += "##";
    text.append("\"").append(c.title).append("\" by#").append(c.composer);
    if (!c.link.empty()) text.append("##").append(c.link);
  }
  return text;
}

}  // namespace glacimo
