#include "screens/statistics.hpp"

#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "frame/easing.hpp"
#include "frame/game.hpp"
#include "frame/icon_buttons.hpp"
#include "frame/time_format.hpp"
#include "run/replay.hpp"

namespace glacimo {

namespace {
constexpr Color kValueColour{255, 255, 0};
constexpr Color kAssistedColour{242, 150, 48};
constexpr double kMarkGap = 5;   // between a mark and its row's value
constexpr double kMarkDown = 1;  // the small font's capitals sit on the row's baseline
constexpr int kBestScoreRow = 0, kGamesPlayedRow = 2;

// A figure as a whole number; one no count could reach (an edited file's) shows as 0 rather
// than overflowing.
long long whole(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 9e15) return 0;
  return std::llround(v);
}
}  // namespace

void objStats::on_create() {
  Game& g = game(*this);
  // A replay watched from here ends here, with the player's own figures back.
  const std::string told = finish_replay(g);
  open("STATISTICS", "options");
  const GlobalState& s = g.state;
  names = {"BEST SCORE",  "BEST DISTANCE", "GAMES PLAYED",
           "TIME PLAYED", "TOTAL KILLS",   "TOTAL DISTANCE"};
  values = {std::to_string(whole(s.bestscore)),  std::to_string(whole(s.bestdistance)) + "m",
            std::to_string(whole(s.totalgames)), format_time(whole(s.totaltime)),
            std::to_string(whole(s.totalkills)), std::to_string(whole(s.totaldistance)) + "m"};
  pos = kStartMargin;
  fill_assisted_marks();
  const View& v = world().view;
  // On this screen the share icon shares the statistics.
  world().create<objShareButtonIcon>(v.x + kShareX, v.bottom() - kBackAbove);
  if (replay_on_shelf(g, s.lvl) != Shelf::kNone)
    world().create<objWatchButton>(v.x + v.width / 2, v.bottom() - kBottomBand - kWatchAbove);
  if (!told.empty()) messagebox(g, told);
}

void objWatchButton::on_create() {
  objButton::on_create();
  text = "WATCH";
}

void objWatchButton::onPress() {
  Game& g = game();
  if (watch_replay(g, g.state.lvl)) return;
  messagebox(g, "This replay was recorded by an older version of the game and can't be played.");
}

void objStats::on_step() { pos = smooth_move(pos, kMargin, kSlide); }

void objStats::on_draw(Canvas& canvas) {
  objScreenFrame::on_draw(canvas);
  const View& v = world().view;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(game(*this).state.buttonFont);
  for (int i = 0; i < kRows; ++i) {
    const double y = v.y + kFirstRowY + kRowGap * i;
    canvas.set_halign(HAlign::Left);
    canvas.set_colour(kInk);
    canvas.draw_text(v.x + pos, y + 1, names[size_t(i)]);
    canvas.set_colour(kWhite);
    canvas.draw_text(v.x + pos, y, names[size_t(i)]);
    canvas.set_halign(HAlign::Right);
    canvas.set_colour(kInk);
    canvas.draw_text(v.right() - pos, y + 1, values[size_t(i)]);
    canvas.set_colour(kValueColour);
    canvas.draw_text(v.right() - pos, y, values[size_t(i)]);
  }
  draw_assisted_marks(canvas);
  canvas.set_font(previous);
}

void objStats::draw_assisted_marks(Canvas& canvas) {
  // Beside the best score when a slower game speed set it, and beside the games played the
  // runs played slower: small, left of the row's value.
  if (assisted_best.empty() && assisted_runs.empty()) return;
  const GlobalState& s = game(*this).state;
  const View& v = world().view;
  DrawStateGuard keep(canvas);
  canvas.set_halign(HAlign::Right);
  auto mark = [&](int row, const std::string& text) {
    if (text.empty()) return;
    canvas.set_font(s.buttonFont);
    const double x = v.right() - pos - canvas.text_width(values[size_t(row)]) - kMarkGap;
    const double y = v.y + kFirstRowY + kRowGap * row + kMarkDown;
    canvas.set_font(s.menuFont);
    canvas.set_colour(kInk);
    canvas.draw_text(x, y + 1, text);
    canvas.set_colour(kAssistedColour);
    canvas.draw_text(x, y, text);
  };
  mark(kBestScoreRow, assisted_best);
  mark(kGamesPlayedRow, assisted_runs);
}

void objStats::fill_assisted_marks() {
  const Game& g = game(*this);
  const int lvl = g.state.lvl;
  if (lvl < 1 || lvl > 4) return;
  if (g.assist.best_assisted[size_t(lvl)]) assisted_best = "ASSISTED";
  const int runs = g.assist.assisted_runs[size_t(lvl)];
  if (runs > 0) assisted_runs = std::to_string(runs) + " ASSISTED";
}

}  // namespace glacimo
