#include "frame/control.hpp"

#include <cmath>
#include <cstdio>

#include "frame/buttons.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "frame/icon_buttons.hpp"
#include "frame/options_file.hpp"
#include "frame/pause.hpp"
#include "frame/widgets.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"

namespace glacimo {

namespace {

constexpr std::array<Color, 14> kConfettiColours = {{
    {153, 229, 80},
    {75, 105, 47},
    {106, 190, 48},
    {248, 232, 64},
    {208, 70, 72},
    {210, 125, 44},
    {210, 170, 153},
    {118, 66, 138},
    {99, 155, 255},
    {89, 125, 206},
    {222, 238, 214},
    {113, 149, 161},
    {113, 76, 48},
    {48, 52, 109},
}};

constexpr Color kOverlayBlend{222, 238, 214};
constexpr std::uint64_t kObjectiveStream = 0x6f626a6563746976;  // sets the objectives' seed apart

constexpr BackRule kBackKeyTable[] = {
    {"menu", BackAction::EndGame},
    {"level", BackAction::PauseRun},
    {"shop", BackAction::PressButtons, &objBackButton::static_kind},
    {"about", BackAction::PressButtons, &objBackButton::static_kind},
    {"options", BackAction::PressButtons, &objBackButton::static_kind},
    {"assist", BackAction::PressButtons, &objBackButton::static_kind},
    {"statistics", BackAction::PressButtons, &objBackButton::static_kind},
    {"credits", BackAction::PressButtons, &objBackButton::static_kind},
    {"controlselect", BackAction::EndGame},
    {"levelselect", BackAction::EndGame},
    {"newtopscore", BackAction::PressButtons, &objBackButtonIcon::static_kind},
};

const Sprite* backdrop_image(Game& g, std::string_view name) {
  return g.has_assets() ? g.assets().find_sprite(name) : nullptr;
}

// The one-time reset takes an episode's objectives file of the older layout out of the way,
// kept aside ("obj2.vkd.old") rather than deleted.
void set_objectives_aside(GlobalState& s, Storage& storage, std::string_view name) {
  const std::optional<std::string> contents = storage.read(name);
  if (!contents) return;
  const std::string kept = move_aside(storage, name, *contents, kOldSuffix);
  if (!kept.empty()) {
    add_notice(s, "Objectives from an older version start afresh; they were kept as " + kept + ".");
  }
}

}  // namespace

Game& objControl::game() const { return glacimo::game(*this); }

void objControl::on_create() {
  Game& g = game();
  GlobalState& s = g.state;
  persistent = true;
  visible = false;

  // 1. Every start of the application plays differently.
  if (g.has_platform()) {
    g.random().set_seed(g.platform().clock_seed());
    g.objective_random.set_seed(g.platform().clock_seed() ^ kObjectiveStream);
  }

  // 2 and 3. The file-name tables and the start-up values.
  fill_episode_tables(s);
  s.lvl = 0;
  s.paused = false;
  s.mobile = g.has_platform() && g.platform().device().mobile;
  s.intro = true;
  s.coinsadd = 0;
  s.gamesthissession = 0;
  s.newbestscore = false;
  s.gameswithoutobjective = 0;
  s.gameswithoutshop = 0;
  s.newlevel = false;
  s.unlock = {};
  s.screenshot_name = "screenshot";
  s.current_screen = "";

  // 4.
  back_x = back_y = 0;
  confetti_colours = kConfettiColours;

  // 5.
  layoutObjectiveSlots();

  // 6 and 7. The statistics, and the one-time reset of every episode's objectives: they are
  // built afresh from the defaults when each episode is next loaded. The reset runs only on
  // the statistics' word: a record read from the file that predates the objectives' layout, or
  // a first start. A damaged record loads with both flags set (load_stats), so it clears
  // nothing; it is written at once, like a first start's, so that the next start does not
  // take the file moved aside for a first start.
  default_stats(s);
  if (g.has_platform()) claim_save_folder();
  load_saved_progress();

  // 9. The fonts carry their extra spacing in their glyph strips.
  if (g.has_assets()) {
    s.titleFont = g.assets().find_font("title");
    s.buttonFont = g.assets().find_font("button");
    s.menuFont = g.assets().find_font("menu");
  }

  // The assist options, in a file of their own.
  if (g.has_platform()) load_options(g);

  // 10. Drawing defaults: centred text, white.
  g.canvas().reset_draw_state();
  g.canvas().set_font(s.buttonFont);

  // 11. On a phone the game fills the screen and keeps it awake.
  if (s.mobile && g.has_platform()) {
    g.platform().set_fullscreen(true);
    g.platform().keep_screen_on(true);
  }

  // 12. One frame later the start-up screens begin.
  set_timer(0, 1);
}

void objControl::load_saved_progress() {
  Game& g = game();
  GlobalState& s = g.state;
  default_stats(s);
  if (g.has_platform()) {
    Storage& storage = g.platform().storage();
    const LoadOutcome stats = load_stats(s, storage, g.platform().device().month);
    if (!s.played1_3) {
      for (int e = 1; e <= 4; ++e) {
        set_objectives_aside(s, storage, s.objectives_file_name[size_t(e)]);
      }
      s.played1_3 = true;
      const SaveBatch batch(storage);  // the first picture does not wait for the disk
      save_stats(s, storage, g.random());
    } else if (stats == LoadOutcome::kDamaged) {
      save_stats(s, storage, g.random());
    }
  }

  // 8.
  default_settings(s);
  if (g.has_platform()) load_settings(s, g.platform().storage());
}

void objControl::on_timer(int n) {
  if (n == 0) world().goto_next_screen();
}

void objControl::on_destroy() {
  GlobalState& s = game().state;
  s.titleFont = s.buttonFont = s.menuFont = nullptr;  // the fonts are released with it
}

void objControl::on_step() {
  Game& g = game();
  if (g.focus_lost) pause_run();
  if (g.input().key_pressed(Key::Back)) back_key();
  // A progress file dropped on the window is taken on the settings screen, where IMPORT is.
  if (g.has_platform() && g.platform().has_incoming_file()) {
    const std::string_view screen = world().screen();
    if (screen == "menu" || screen == "statistics" || screen == "about" || screen == "credits")
      change_room(g, "options");
  }
}

void objControl::pause_run() {
  World& w = world();
  if (w.screen() != kRunScreen) return;
  const Game& g = game();
  if (g.hooks.penguin_in_play != nullptr && g.hooks.penguin_in_play(g)) game_pause(*this);
}

void objControl::back_key() {
  World& w = world();
  // An open message box takes the key: every one of them closes, and nothing else happens.
  if (w.exists<objMessageBox>()) {
    w.each<objMessageBox>([](objMessageBox& box) { box.close(); });
    return;
  }
  // So does an open question, answered NO: the screen behind it stays.
  if (w.exists<objQuestionBox>()) {
    w.each<objQuestionBox>([](objQuestionBox& box) { box.answer(false); });
    return;
  }
  for (const BackRule& rule : kBackKeyTable) {
    if (rule.screen != w.screen()) continue;
    const KindInfo* kind = rule.kind != nullptr ? &rule.kind() : nullptr;
    switch (rule.action) {
      case BackAction::EndGame:
        w.end_game();
        break;
      case BackAction::PauseRun:
        pause_run();
        break;
      case BackAction::PressButtons:
        if (kind != nullptr && kind->is_a(objButton::static_kind()))
          w.each_of(*kind, [](Entity& b) { static_cast<objButton&>(b).onPress(); });
        break;
    }
    return;
  }
}

std::span<const BackRule> back_key_rules() { return kBackKeyTable; }

void objControl::applyBackdrop() {
  Game& g = game();
  Backdrop& b = g.world().backdrop;
  BackdropLayer& l0 = b.layers[0];
  l0.hscroll = l0.vscroll = 0;
  l0.foreground = false;
  l0.blend = kWhite;
  l0.alpha = 1;
  l0.x = back_x;
  l0.y = back_y;
  l0.visible = false;
  b.layers[1].visible = false;
  b.layers[2].visible = false;

  const Episode& e = episode(g.state.lvl);
  for (size_t i = 0; i < b.layers.size(); ++i) {
    const BackdropLook& look = e.backdrop[i];
    BackdropLayer& l = b.layers[i];
    if (look.image.empty()) continue;
    l.visible = true;
    l.image = backdrop_image(g, look.image);
    l.alpha = look.alpha;
    l.hscroll = look.hscroll;
    l.vscroll = look.vscroll;
    if (i == 0) {
      l.foreground = look.foreground;
      if (look.blended) l.blend = kOverlayBlend;
    }
  }
  if (e.backdrop_still) {
    l0.x = l0.y = 0;
    back_x = back_y = 0;
  }
  if (e.clear) b.clear = *e.clear;
}

void objControl::layoutObjectiveSlots() {
  GlobalState& s = game().state;
  const View& v = world().view;
  for (int i = 0; i < 3; ++i) {
    s.objective[size_t(i)].reset();
    s.objective_x[size_t(i)] = std::round(-v.width / 2);
    s.objective_y[size_t(i)] = std::round(v.height * 0.35 + 4) + 29 * i;
  }
}

void objControl::claim_save_folder() {
  Game& g = game();
  Storage& storage = g.platform().storage();
  std::string notice;
  if (!storage.folder_usable()) {
    notice = "Your progress cannot be saved: the save folder " + storage.describe() + " " +
             storage.folder_problem() + ".";
  } else if (!storage.hold_folder()) {
    // A second copy of the game on the same saves reads them but writes nothing.
    storage.refuse_changes();
    notice = "Another copy of Glacimo is using the saves in " + storage.describe() +
             "; this one will not save your progress.";
  }
  if (notice.empty()) return;
  add_notice(g.state, notice);
  std::fprintf(stderr, "glacimo: %s\n", notice.c_str());  // also where no window opens
}

void objControl::loadEpisode() {
  Game& g = game();
  GlobalState& s = g.state;
  default_data(s);
  if (g.has_platform()) load_data(s, g.platform().storage());
  default_stats(s);
  if (g.has_platform()) {
    Storage& storage = g.platform().storage();
    // As at start-up, damaged statistics are written at once (with their flags set).
    if (load_stats(s, storage, g.platform().device().month) == LoadOutcome::kDamaged) {
      save_stats(s, storage, g.random());
    }
    const ObjectivesLoad objectives = load_objectives(s, storage);
    // No stored queue: the episode's queue is composed afresh, never taken over from the
    // episode loaded before. The stored objectives go back into their slots.
    if (objectives.fresh_queue) {
      s.objectives_list.clear();
      s.tier_list.clear();
      if (g.hooks.compose_objectives != nullptr) g.hooks.compose_objectives(g);
    }
    if (g.hooks.restore_objectives != nullptr) g.hooks.restore_objectives(g, objectives.slots);
  }
  s.newbestscore = false;
  s.coinsadd = 0;
}

bool change_room(Game& game, std::string_view screen) {
  World& w = game.world();
  if (w.find_screen(screen) == nullptr) {
    std::fprintf(stderr, "glacimo: there is no screen \"%.*s\" yet\n", int(screen.size()),
                 screen.data());
    return false;
  }
  // The software renderer caches no texture pages, so there is nothing to release.
  w.goto_screen(screen);
  return true;
}

}  // namespace glacimo
