/*
 * Puts together the title and text of a share from the game's state, looks up a picture file and
 * passes all three to the platform's share dialog. A score share saves the screenshot first and
 * then chooses between the daily and the ordinary texts; a statistics share first sees to its
 * fixed picture. Without a platform nothing is shared, while a picture that is not in storage only
 * leaves the attachment name empty.
 */
#include "screens/sharing.hpp"

#include <cctype>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "frame/time_format.hpp"
#include "frame/widget_art.hpp"
#include "frame/widgets.hpp"
#include "persistence/daily_record.hpp"
#include "run/daily.hpp"
#include "world/screenshot.hpp"

namespace glacimo {

namespace {

constexpr const char* kStatsTag = "#Glacimo";

// Each episode's tag, indexed by lvl.
const char* episode_tag(int lvl) {
  static constexpr const char* kTags[] = {"#Glacimo!", "#Glacimo!", "#Glacimo Castle Level!",
                                          "#Glacimo Halloween Level!", "#Glacimo Ice Caves!"};
  // Any lvl outside 1 to 4 takes the entry at 1, so a value such as 7 or -2 cannot index outside
  // the table.
  return lvl >= 1 && lvl <= 4 ? kTags[lvl] : kTags[1];
}

// A figure as a whole number; one no count could reach (an edited file's) shows as 0.
std::string whole(double v) {
  // The limit lies below 2^53, about 9.007e15, up to which a double holds every whole number
  // exactly, and well inside long long, so llround cannot overflow. Halves round away from zero:
  // 1234.5 gives "1235".
  if (!std::isfinite(v) || std::fabs(v) > 9e15) return "0";
  return std::to_string(std::llround(v));
}

// The file if it is in the storage area, else nothing: a missing picture never stops a share.
std::string attached(Game& game, const std::string& name) {
  if (name.empty() || !game.has_platform()) return {};
  return game.platform().storage().exists(name) ? name : "";
}

void open_share_dialog(Game& game, const ShareTexts& texts, const std::string& image) {
  if (!game.has_platform()) return;
  const ShareResult result = game.platform().share(texts.title, texts.text, image);
  // An empty message means there is nothing to tell the player, so no box opens.
  if (result.message.empty()) return;
  // The box outlives a screen change: the share icon after a run leads on to the menu.
  messagebox(game, result.message).persistent = true;
}

}  // namespace

ShareTexts score_texts(const Game& game) {
  const GlobalState& s = game.state;
  const std::string tag = episode_tag(s.lvl);
  const std::string score = whole(s.lastscore);
  // The test for a negative lvl comes before the cast, which would turn -1 into a huge index. An
  // lvl without an entry counts as a best of 0.
  const double best = s.lvl >= 0 && size_t(s.lvl) < s.best.size() ? s.best[size_t(s.lvl)] : 0;
  ShareTexts t;
  t.title = score + " in " + tag;
  // The episode tags bring their own exclamation mark, which closes the sentence before "Top
  // score:".
  t.text = s.newbestscore ? "New top score of " + score + " in " + tag
                          : "Achieved " + score + " in " + tag + " Top score: " + whole(best);
  return t;
}

ShareTexts daily_score_texts(const Game& game, std::int64_t day) {
  const GlobalState& s = game.state;
  const std::string tag = episode_tag(s.lvl);
  const std::string score = whole(s.lastscore), date = calendar_date(day);
  // The episode by its menu name ("CASTLE" as "Castle"), as the tag alone does not say it.
  std::string name(episode(s.lvl >= 1 && s.lvl <= 4 ? s.lvl : 1).name);
  // Letters after the first of each word are lowered in place, so "ICE CAVES" becomes "Ice Caves".
  // Spaces are unchanged by this, which keeps the look back at the previous character valid.
  for (size_t i = 0; i < name.size(); ++i)
    if (i > 0 && name[i - 1] != ' ') name[i] = char(std::tolower(name[i]));
  ShareTexts t;
  t.title = score + " in the daily shaft of " + date + " " + tag;
  t.text = "Daily shaft " + date + ", " + name + ": I scored " + score + " and fell " +
           whole(s.lastdistance) + "m in " + tag + " Same shaft for everyone today!";
  return t;
}

ShareTexts stats_texts(const Game& game) {
  const GlobalState& s = game.state;
  ShareTexts t;
  t.title = whole(s.totalgames) + " games played of " + kStatsTag;
  // kStatsTag has no closing mark, unlike the episode tags, so the full stop is added here.
  t.text = "I've played " + whole(s.totalgames) + " games of " + kStatsTag + ". " +
           "My top score is " + whole(s.bestscore) + " and I've played for " +
           format_time_rounded(s.totaltime) + "!";
  return t;
}

void share_score(Game& game) {
  // The screenshot is saved before current_screen is looked up, so that its file can be found in
  // storage.
  save_screenshot(game);
  const std::optional<std::int64_t> day = daily_run_day(game);
  open_share_dialog(game, day ? daily_score_texts(game, *day) : score_texts(game),
                    attached(game, game.state.current_screen));
}

void share_stats(Game& game) {
  save_stats_image(game);
  open_share_dialog(game, stats_texts(game), attached(game, std::string(kStatsImageFile)));
}

void save_stats_image(Game& game) {
  if (!game.has_platform()) return;
  Storage& storage = game.platform().storage();
  const std::string name(kStatsImageFile);
  // An existing picture is kept as it is, so later shares skip the drawing.
  if (storage.exists(name) || !storage.may_change(name)) return;
  const Sprite* picture = find_sprite(game, "spr_share_stats");
  if (picture == nullptr || picture->frame_count() == 0) return;
  Canvas& canvas = game.canvas();
  const SurfaceId image = canvas.create_surface(picture->width, picture->height);
  if (canvas.set_target(image)) {
    // Drawing at the sprite's own origin puts its top left corner at 0, 0, so the picture fills
    // the surface exactly.
    canvas.draw_sprite(*picture, picture->origin_x, picture->origin_y);
    canvas.reset_target();
  }
  // The pixels belong to the surface and must be saved before it is freed.
  if (const Image* pixels = canvas.surface_image(image)) save_picture(storage, name, *pixels);
  canvas.free_surface(image);
}

}  // namespace glacimo
