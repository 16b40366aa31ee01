#include "screens/menu.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/buttons.hpp"
#include "frame/control.hpp"
#include "frame/easing.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "frame/icon_buttons.hpp"
#include "frame/kinds_to_come.hpp"
#include "frame/pause.hpp"
#include "frame/shop_buttons.hpp"
#include "frame/text.hpp"
#include "frame/widgets.hpp"
#include "objectives/objective.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/stats_record.hpp"
#include "run/daily.hpp"
#include "screens/levelselect.hpp"
#include "world/celebrations.hpp"

namespace glacimo {

namespace {
// The menu.
constexpr double kMenuDepth = 10;  // behind the title and the buttons
constexpr double kIntroTop = -80;  // the view's top edge until the menu proper comes in
constexpr double kViewEase = 0.1;
constexpr double kBarAbove = 42;     // the icon bar, above the resting view's bottom
constexpr double kWideGap = 30;      // five icons after a run
constexpr double kNarrowGap = 56;    // four icons otherwise: at ±56 and ±56/3
constexpr double kScoreAbove = 70;   // the score lines, above the resting view's bottom
constexpr double kSlotLift = 16;     // the slots move up after the first run of a session
constexpr int kQuickSlotAfter = 10;  // frames in the menu after which a refilled slot shows soon
constexpr int kShopReminderAfter = 5, kShopReminderGames = 10, kObjectiveReminderAfter = 3;
constexpr Color kOrange{210, 125, 44};
constexpr const char* kShopReminder =
    "Don't forget to visit the upgrade shop! Hit the shopping cart button to visit the shop.";
constexpr const char* kObjectiveReminder =
    "Don't forget to claim your rewards from completed objectives! Hit the big green tick to "
    "claim a reward.";

// The title.
constexpr double kTitleDepth = 0;
constexpr double kTitleBelowTop = 36, kTitleBelowTopAfterRun = 30;
constexpr double kIntroScale = 2, kRestScale = 1.5;
constexpr double kDropFrom = -128, kDropGravity = 0.25, kBounce = -0.95, kDropEase = 0.05;
constexpr double kScaleEase = 0.1, kTitleEase = 0.1;
constexpr double kAboveMiddle = 32;     // where the drop comes to rest
constexpr double kSelectionTitle = 48;  // below the view's top while the episode selection shows
constexpr double kAppear = 0.05;        // the objectives' opacity gained a frame
constexpr double kBandBelow = 100, kBandHalf = 8, kBandEase = 0.25;
constexpr int kBlink = 45;  // frames the band stays on, and off

// Objectives already in the slots wait a little longer each, so they appear one after another.
double slot_delay(double first, double step, size_t i) { return first - step * double(i); }

Entity* slot_objective(Game& g, size_t i) {
  Entity* e = g.world().resolve(g.state.objective[i]);
  return e != nullptr && e->alive() && e->is<objObjective>() ? e : nullptr;
}

void delay_slot_objectives(Game& g, double first, double step) {
  for (size_t i = 0; i < 3; ++i)
    if (Entity* o = slot_objective(g, i)) o->image_alpha = slot_delay(first, step, i);
}

bool any_key_but_back(const InputState& in) {
  for (size_t k = 0; k < size_t(Key::Count); ++k)
    if (k != size_t(Key::Back) && in.pressed[k]) return true;
  return false;
}

bool any_pointer_pressed(const InputState& in) {
  for (const TouchPoint& p : in.touch)
    if (p.pressed) return true;
  return false;
}
}  // namespace

// --- objMenu -------------------------------------------------------------------------------

void objMenu::on_create() {
  Game& g = game(*this);
  GlobalState& s = g.state;
  World& w = world();
  View& v = w.view;
  depth = kMenuDepth;

  v.y = s.intro ? kIntroTop : 0;
  target_y = v.y;
  if (auto* control = w.first<objControl>()) control->applyBackdrop();
  start_transition(w);

  // Everything is placed on the resting view (top edge 0): during the first-start drop the
  // bar and the score lie below the screen and glide up with the view.
  const double cx = v.x + v.width / 2;
  const bool after_run = s.gamesthissession > 0;
  // After a daily run the score lines speak of the daily shaft and its day's best.
  if (after_run) {
    if (const std::optional<std::int64_t> day = daily_run_day(g); day && g.has_platform()) {
      after_daily_ = true;
      daily_best_ = load_daily(g.platform().storage(), s, *day).of(s.lvl).score;
    }
  }
  w.create<objTitle>(cx, after_run ? kTitleBelowTopAfterRun : kTitleBelowTop);

  // The icon bar, left to right; the play icon leads on.
  struct Icon {
    const KindInfo& (*kind)();
    double dx;
  };
  const Icon five[] = {{&objOptionsButtonIcon::static_kind, -2 * kWideGap},
                       {&objShareButtonIcon::static_kind, -kWideGap},
                       {&objPlayButtonIcon::static_kind, 0},
                       {&objLevelsButtonIcon::static_kind, kWideGap},
                       {&objShopButtonIcon::static_kind, 2 * kWideGap}};
  const Icon four[] = {{&objOptionsButtonIcon::static_kind, -kNarrowGap},
                       {&objPlayButtonIcon::static_kind, -kNarrowGap / 3},
                       {&objLevelsButtonIcon::static_kind, kNarrowGap / 3},
                       {&objShopButtonIcon::static_kind, kNarrowGap}};
  const double bar_y = v.height - kBarAbove;
  for (const Icon& i : after_run ? std::span<const Icon>(five) : std::span<const Icon>(four)) {
    Entity* icon = w.create_kind(i.kind(), cx + i.dx, bar_y);
    if (icon != nullptr && icon->is<objPlayButtonIcon>())
      static_cast<objPlayButtonIcon*>(icon)->leads_on = true;
  }

  // After the first run of a session the slots move up, to make room for "YOUR SCORE".
  if (s.gamesthissession == 1) {
    for (size_t i = 0; i < 3; ++i) {
      s.objective_y[i] = std::round(v.height * 0.35 + 4) - kSlotLift + 29 * double(i);
      if (Entity* o = slot_objective(g, i)) o->y = s.objective_y[i];
    }
  }

  remind();
  tell_about_saves(g);
}

void objMenu::remind() {
  Game& g = game(*this);
  GlobalState& s = g.state;
  // At most one reminder, the shop's first; the objectives' only while the shop's counter is
  // up and fewer than ten runs have been played.
  if (s.gameswithoutshop < kShopReminderAfter) return;
  if (s.totalgames >= kShopReminderGames) {
    messagebox(g, kShopReminder);
    s.gameswithoutshop = 0;
  } else if (s.gameswithoutobjective >= kObjectiveReminderAfter) {
    messagebox(g, kObjectiveReminder);
    s.gameswithoutobjective = 0;
  }
}

void objMenu::on_end_step() {
  View& v = world().view;
  v.y = smooth_move(v.y, target_y, kViewEase);
  fill_slots();
  ++time_in_menu;
}

void objMenu::fill_slots() {
  Game& g = game(*this);
  GlobalState& s = g.state;
  const objTitle* title = world().first<objTitle>();
  if (s.lvl == 0 || title == nullptr || !title->start || s.totalgames <= 0) return;
  bool filled = false;
  for (size_t i = 0; i < 3; ++i) {
    if (!s.objective[i].is_set()) {
      if (g.hooks.next_objective == nullptr) continue;
      Entity* o = g.hooks.next_objective(g, s.objective_x[i], s.objective_y[i]);
      if (o == nullptr) continue;
      s.objective[i] = o->handle();
      o->image_alpha = time_in_menu > kQuickSlotAfter ? -0.1 : slot_delay(-1.5, 0.75, i);
      filled = true;
    } else if (slot_objective(g, i) == nullptr) {
      s.objective[i].reset();  // its reward was claimed: the next one comes next frame
    }
  }
  if (filled && g.has_platform()) {
    Storage& storage = g.platform().storage();
    save_objectives(s, storage, g.random(), stored_objective_slots(g));
    save_stats(s, storage, g.random());
  }
}

void objMenu::on_draw(Canvas& canvas) {
  const GlobalState& s = game(*this).state;
  World& w = world();
  const View& v = w.view;
  const double cx = v.x + v.width / 2;

  // The dark band under the icon bar, from the play button down.
  double band_y = v.height - kBarAbove;  // where the play icon stands
  if (const Entity* b = w.first<objPlayButton>())
    band_y = b->y;
  else if (const Entity* i = w.first<objPlayButtonIcon>())
    band_y = i->y;
  canvas.draw_rect(v.left(), band_y, v.right() - 1, v.bottom() - 1, kInk, 1);

  // After a daily run its score shows even when it is the episode's new best, so that the
  // player sees it was the daily.
  const bool show_last = s.gamesthissession > 0 && (!s.newbestscore || after_daily_);
  const double last = show_last ? s.lastscore : -1;
  const double best = s.lvl >= 1 && s.lvl <= kEpisodeCount ? s.best[size_t(s.lvl)] : 0;
  if (score_length_ == 0 || last != shown_last_ || best != shown_best_) {
    shown_last_ = last;
    shown_best_ = best;
    // Written in place: the menu's first frame after a run makes no string.
    auto n = [](double v) { return static_cast<long long>(std::llround(v)); };
    int length = 0;
    if (show_last && after_daily_) {
      length = std::snprintf(score_chars_.data(), score_chars_.size(),
                             "DAILY SCORE: %lld#TODAY'S BEST: %lld", n(last), n(daily_best_));
    } else if (show_last) {
      length = std::snprintf(score_chars_.data(), score_chars_.size(),
                             "YOUR SCORE: %lld#BEST SCORE: %lld", n(last), n(best));
    } else {
      length = std::snprintf(score_chars_.data(), score_chars_.size(), "BEST SCORE: %lld", n(best));
    }
    score_length_ = std::clamp<int>(length, 0, int(score_chars_.size()) - 1);
  }

  const std::string_view score_text(score_chars_.data(), size_t(score_length_));
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(s.buttonFont);
  double x = cx, y = v.height - kScoreAbove;
  if (show_last) y -= 8;
  if (s.newbestscore && !after_daily_) {  // the daily's two lines stand without the mark
    x += 12;
    const double new_x = x - canvas.text_width(score_text) / 2.0 - 16;
    const bool lit = (w.frame() * 1000 / 60 / 90) % 2 == 0;  // the clock in milliseconds
    if (lit) {
      draw_text_outlined(canvas, new_x, y, "NEW", kOrange, kWhite);
    } else {
      canvas.set_colour(kOrange);
      canvas.draw_text(new_x, y, "NEW");
    }
  }
  draw_text_shadow(canvas, x, y, score_text, kInk, kWhite);
  canvas.set_font(previous);
}

// --- objTitle ------------------------------------------------------------------------------

void objTitle::on_create() {
  Game& g = game(*this);
  GlobalState& s = g.state;
  const View& v = world().view;
  depth = kTitleDepth;
  rest_y_ = target_y = y;
  if (s.gamesthissession > 0) text = "GAME OVER!";
  if (s.intro) {
    // The first showing after start-up: it drops in from above and bounces to rest.
    scale = target_scale = kIntroScale;
    fall = true;
    y = kDropFrom;
    gravity = kDropGravity;
    target_y = std::round(v.top() + v.height / 2) - kAboveMiddle;
    world().each<objObjective>([](objObjective& o) { o.image_alpha = 0; });
    s.intro = false;
  } else {
    delay_slot_objectives(g, -0.5, 0.9);
    start = true;
  }
}

void objTitle::on_step() {
  Game& g = game(*this);
  scale = smooth_move(scale, target_scale, kScaleEase);
  if (fall) {
    if (y > target_y) vspeed *= kBounce;
    y = smooth_move(y, target_y, kDropEase);
    if (std::round(y) == target_y && std::round(vspeed) == 0) {
      scale = target_scale;
      alpha = target_alpha;
      y = target_y;
      hspeed = vspeed = gravity = 0;
      touch = true;
      fall = false;
      set_timer(0, 1);
    }
  } else {
    y = smooth_move(y, target_y, kTitleEase);
  }
  if (start) {
    world().each<objObjective>([](objObjective& o) {
      if (o.image_alpha < 1) o.image_alpha += kAppear;
    });
  }
  if (touch) {
    h = smooth_move(h, touch_alpha == 1 ? kBandHalf : 0, kBandEase);
    // Any touch, click or key but the back key; not the tap that closes a message box.
    const InputState& in = g.input();
    if (!g.state.paused && (any_pointer_pressed(in) || any_key_but_back(in))) openEpisodeSelect();
  }
}

void objTitle::on_timer(int n) {
  if (n != 0 || start) return;
  touch_alpha = touch_alpha == 1 ? 0 : 1;
  set_timer(0, kBlink);
}

void objTitle::openEpisodeSelect() {
  target_scale = kRestScale;
  target_y = world().view.top() + kSelectionTitle;
  set_timer(0, 0);
  touch_alpha = 0;
  touch = false;
  world().create<objLevelSelect>();
}

void objTitle::showMenu() {
  Game& g = game(*this);
  target_y = rest_y_;
  target_scale = kRestScale;
  if (auto* menu = world().first<objMenu>()) {
    menu->target_y = 0;
    menu->time_in_menu = 0;
  }
  start = true;
  set_timer(0, 0);
  touch_alpha = 0;
  touch = false;
  world().each<objShopButtonIcon>([](objShopButtonIcon& b) { b.refreshCurrencyIcon(); });
  delay_slot_objectives(g, -1.5, 0.75);
  // The episode selection led on to its GO!; the menu leads on to play again.
  if (auto* play = world().first<objPlayButtonIcon>()) lead_on(*play);
}

void objTitle::on_draw(Canvas& canvas) {
  const GlobalState& s = game(*this).state;
  const View& v = world().view;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  const double tx = std::round(x), ty = std::round(y);
  canvas.set_font(s.titleFont);
  canvas.set_alpha(std::clamp(alpha, 0.0, 1.0));
  canvas.set_colour(kWhite);
  canvas.draw_text(tx, ty, text, scale, scale);
  canvas.set_alpha(1);
  if (touch && std::round(h) > 0) {
    canvas.draw_rect(v.left(), ty + kBandBelow - h, v.right() - 1, ty + kBandBelow + h, kWhite, 1);
    canvas.set_font(s.buttonFont);
    canvas.set_colour(kSky);
    canvas.draw_text(v.left() + v.width / 2, ty + kBandBelow, "TOUCH TO START");
  }
  canvas.set_font(previous);
}

void tell_about_saves(Game& g) {
  // What the loads found about the save files, once, one box a notice (the last opened is on
  // top and the first to close).
  std::vector<std::string>& notices = g.state.notices;
  for (auto it = notices.rbegin(); it != notices.rend(); ++it) messagebox(g, *it);
  notices.clear();
}

}  // namespace glacimo
