#include "screens/levelselect.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/control.hpp"
#include "frame/easing.hpp"
#include "frame/episodes.hpp"
#include "frame/focus.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "frame/sound.hpp"
#include "frame/text.hpp"
#include "frame/tickboxes.hpp"
#include "persistence/stats_record.hpp"
#include "run/controls_demo.hpp"
#include "run/daily.hpp"
#include "screens/menu.hpp"
#include "world/celebrations.hpp"
#include "world/flash.hpp"

namespace glacimo {

namespace {
constexpr std::string_view kMenuScreen = "menu", kSelectScreen = "levelselect",
                           kControlScreen = "controlselect";

// The episode selection.
constexpr double kButtonsAbove = 64, kSelectAbove = 28, kPromptAbove = 96;
// GO! and the smaller DAILY side by side, the pair centred under the episodes; the daily's
// bests in small print under it.
constexpr double kGoLeftOfMiddle = 26, kDailyRightOfMiddle = 40, kDailyAbove = 30;
constexpr double kBestsBelowDaily = 16;
constexpr double kSlideFrom = 32;  // below their places, where the buttons and prompt start
constexpr double kPlaceEase = 0.1, kFadeEase = 0.2;
constexpr int kUnlockAfter = kFramesPerSecond / 2;
constexpr double kBannerBelowTitle = 36, kBannerBelowTop = 72;
constexpr double kTitleBelowTop = 36, kTitleScale = 1.5;
constexpr double kButtonDepth = -100;  // the base button's; the chosen episode one in front

// An episode's row of what the selection shows and says.
struct EpisodeLook {
  const char* picture;
  const char* font;    // the button font while the episode is chosen
  const char* locked;  // why it cannot be started yet
};
constexpr EpisodeLook kLooks[] = {
    {"spr_level1", "button", ""},
    {"spr_level2", "button_castle",
     "The Castle is locked! Reach 1000m in the first level and look for the key."},
    {"spr_level3", "button_halloween", "Play during October to unlock the Halloween Episode."},
    {"spr_level4", "button", "Play during December to unlock the Christmas Episode."},
};
bool is_episode(int lvl) { return lvl >= 1 && lvl <= kEpisodeCount; }
const EpisodeLook& episode_look(int lvl) { return kLooks[size_t(is_episode(lvl) ? lvl - 1 : 0)]; }

// The episode pictures' shape, so that the buttons take presses before their art is in.
const Sprite& episode_button_shape() {
  static const Sprite shape = [] {
    Sprite s;
    s.name = "spr_level";
    s.width = 32;
    s.height = 40;
    s.origin_x = 16;
    s.origin_y = 20;
    s.box = {0, 0, 31, 39};
    return s;
  }();
  return shape;
}

const Sprite* find_sprite(const Game& g, std::string_view name) {
  return g.has_assets() ? g.assets().find_sprite(name) : nullptr;
}

void apply_backdrop(World& w) {
  if (auto* control = w.first<objControl>()) control->applyBackdrop();
}

void remove_banners(World& w) {
  w.each<objEpisodeDetail>([](objEpisodeDetail& b) { b.destroy(); });
}

void use_episode_font(Game& g, int lvl) {
  if (!g.has_assets()) return;
  const Font* font = g.assets().find_font(episode_look(lvl).font);
  if (font == nullptr) font = g.assets().find_font("button");  // its own is not drawn yet
  if (font != nullptr) g.state.buttonFont = font;
}

// The picture of a button in its look, with the keys' highlight.
void draw_button_picture(Canvas& canvas, const Entity& b, int look) {
  if (b.sprite == nullptr) return;
  SpriteStyle style;
  style.frame = look;
  style.alpha = b.image_alpha;
  canvas.draw_sprite(*b.sprite, b.x, b.y, style);
}

}  // namespace

void play_start_sound(Game& g) {
  if (!g.has_assets()) return;
  const SoundBuffer* sound = g.assets().find_sound("snd_start");
  if (sound == nullptr) return;
  const double pitch = g.state.lvl == 2 ? 1.2 : g.state.lvl == 3 ? 0.8 : 1.0;
  g.mixer().play(*sound, kEffectPriority, g.state.soundvolume, pitch, false);
}

// --- objLevelButton ------------------------------------------------------------------------

void objLevelButton::on_create() {
  objButton::on_create();
  text.clear();
  sprite = nullptr;  // its creator gives it the episode's picture
  mask = &episode_button_shape();
  lock_ = find_sprite(game(), "spr_lock");
  place_y_ = y;
  y += kSlideFrom;
  image_alpha = 0;
  set_timer(0, kUnlockAfter);
  made_in_ = world().frame();
}

void objLevelButton::on_end_step() {
  // The touch on the title that opened the selection is no press on a button under it.
  if (world().frame() != made_in_) objButton::on_end_step();
}

void objLevelButton::on_step() {
  y = smooth_move(y, place_y_, kPlaceEase);
  image_alpha = smooth_move(image_alpha, 1, kFadeEase);
}

void objLevelButton::on_timer(int n) {
  // Half a second after the selection opens, a pending unlock of its episode is granted.
  Game& g = game();
  GlobalState& s = g.state;
  if (n != 0 || !is_episode(lvl) || !s.unlock[size_t(lvl)]) return;
  s.unlock[size_t(lvl)] = false;
  s.unlocked[size_t(lvl)] = true;
  // The burst, and the episode's welcome once it has faded.
  world().create<objLevelUnlockEffect>(x, y).lvl = lvl;
  s.newlevel = false;
  refreshLock();
  if (g.has_platform()) save_stats(s, g.platform().storage(), g.random());
}

void objLevelButton::refreshLock() {
  if (game().state.lvl == lvl) select();
  locked = is_episode(lvl) && !game().state.unlocked[size_t(lvl)];
}

void objLevelButton::select() {
  Game& g = game();
  GlobalState& s = g.state;
  World& w = world();
  const View& v = w.view;
  const bool again = selected;
  if (!again) {
    w.create<objFlash>();
    const objTitle* title = w.first<objTitle>();
    const double banner_y =
        title != nullptr ? title->y + kBannerBelowTitle : v.top() + kBannerBelowTop;
    show_episode_banner(w, lvl, v.left() + v.width / 2, banner_y);
    s.gamesthissession = 0;  // a new episode starts the session afresh
  }
  s.lvl = lvl;
  if (!again) apply_backdrop(w);
  w.each<objLevelButton>([](objLevelButton& b) {
    b.selected = false;
    b.depth = kButtonDepth;
  });
  selected = true;
  depth = kButtonDepth - 1;
  if (auto* go = w.first<objSelectButton>()) {
    go->enabled = true;
    go->text = locked ? "LOCKED!" : "GO!";
    go->locked = locked;
    go->start = true;
  }
  if (auto* daily = w.first<objDailyButton>()) daily->refresh();
  use_episode_font(g, lvl);
  if (auto* selection = w.first<objLevelSelect>()) selection->text.clear();
}

void objLevelButton::onPress() {
  select();
  if (auto* selection = world().first<objLevelSelect>()) selection->episode_chosen();
}

void objLevelButton::on_draw(Canvas& canvas) {
  if (sprite != nullptr) {
    SpriteStyle style;
    style.alpha = image_alpha;
    if (selected) {
      style.frame = kPressedLook;
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        canvas.draw_sprite_flat(*sprite, x + dx, y + dy, kWhite, style);
    }
    const int shown = !enabled              ? kDisabledLook
                      : pressed || selected ? kPressedLook
                      : highlighted()       ? kHighlightedLook
                                            : kIdleLook;
    draw_button_picture(canvas, *this, shown);
  }
  if (locked && lock_ != nullptr) {
    SpriteStyle style;
    style.alpha = image_alpha;
    canvas.draw_sprite(*lock_, x, y, style);
  }
}

// --- objSelectButton -----------------------------------------------------------------------

void objSelectButton::on_create() {
  objButton::on_create();
  Game& g = game();
  text = "GO!";
  locked = true;
  enabled = g.state.lvl != 0;  // nothing to start before an episode is chosen
  if (auto* control = world().first<objControl>()) control->layoutObjectiveSlots();
  start = g.state.lvl != 0;
  place_y_ = y;
  y += kSlideFrom;
  image_alpha = 0;
}

void objSelectButton::on_step() {
  if (!start) return;
  y = smooth_move(y, place_y_, kPlaceEase);
  image_alpha = smooth_move(image_alpha, 1, kFadeEase);
}

void objSelectButton::onPress() {
  Game& g = game();
  GlobalState& s = g.state;
  World& w = world();
  if (locked) {
    const char* why = episode_look(s.lvl).locked;
    // Every lock message shows the same padlock the locked episode's button wears.
    if (is_episode(s.lvl) && why[0] != '\0')
      messagebox(g, why).picture = find_sprite(g, "spr_lock");
    return;
  }
  s.paused = false;
  play_start_sound(g);
  if (w.screen() == kControlScreen) {
    change_room(g, kRunScreen);
    return;
  }
  if (auto* control = w.first<objControl>()) control->loadEpisode();
  if (s.totalgames == 0) {
    change_room(g, kControlScreen);  // the very first run starts with the controls
    return;
  }
  if (w.screen() == kMenuScreen) {
    if (auto* title = w.first<objTitle>()) title->showMenu();
    destroy();
    w.each<objLevelButton>([](objLevelButton& b) { b.destroy(); });
    w.each<objDailyButton>([](objDailyButton& b) { b.destroy(); });
    w.each<objLevelSelect>([](objLevelSelect& l) { l.destroy(); });
    remove_banners(w);
  } else if (w.screen() == kSelectScreen) {
    change_room(g, kMenuScreen);
  }
}

void objSelectButton::on_draw(Canvas& canvas) {
  const int shown = !enabled        ? kDisabledLook
                    : pressed       ? kPressedLook
                    : highlighted() ? kHighlightedLook
                                    : kIdleLook;
  draw_button_picture(canvas, *this, shown);
  draw_label(canvas, x, y);
}

// --- objDailyButton ------------------------------------------------------------------------

void objDailyButton::on_create() {
  objButton::on_create();
  text = "DAILY";
  sprite = find_sprite(game(), "spr_button_small");
  place_y_ = y;
  y += kSlideFrom;
  image_alpha = 0;
  today_ = todays_daily_bests(game());
  refresh();
}

void objDailyButton::refresh() {
  const GlobalState& s = game().state;
  enabled = is_episode(s.lvl) && s.unlocked[size_t(s.lvl)];
  start = start || s.lvl != 0;
  bests_.clear();
  if (!enabled || !today_.of(s.lvl).played) return;
  const DailyBest& b = today_.of(s.lvl);
  char line[64];  // into the label's kept room: the level selection opens in a warm game
  std::snprintf(line, sizeof line, "%lldm %lld", std::llround(b.depth), std::llround(b.score));
  bests_.assign(line);
}

void objDailyButton::on_step() {
  if (!start) return;
  y = smooth_move(y, place_y_, kPlaceEase);
  image_alpha = smooth_move(image_alpha, 1, kFadeEase);
}

void objDailyButton::onPress() {
  Game& g = game();
  GlobalState& s = g.state;
  if (!enabled) return;
  s.paused = false;
  play_start_sound(g);
  if (auto* control = world().first<objControl>()) control->loadEpisode();
  plan_daily_run(g, s.lvl);
  // The very first run starts with the controls, the daily shaft as well.
  change_room(g, s.totalgames == 0 ? kControlScreen : kRunScreen);
}

void objDailyButton::on_draw(Canvas& canvas) {
  draw_button_picture(canvas, *this, look());
  draw_label(canvas, x, y);
  if (bests_.empty() || image_alpha <= 0) return;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(game().state.menuFont);
  canvas.set_alpha(std::clamp(image_alpha, 0.0, 1.0));
  draw_text_shadow(canvas, x, y + kBestsBelowDaily, bests_, kInk, kWhite);
  canvas.set_font(previous);
}

// --- objLevelSelect ------------------------------------------------------------------------

void objLevelSelect::on_create() {
  Game& g = game(*this);
  World& w = world();
  const View& v = w.view;
  on_own_screen_ = w.screen() == kSelectScreen;
  if (on_own_screen_) start_transition(w);

  const double row_y = std::round(v.top() + v.height - kButtonsAbove);
  const double step = std::round(v.width / 5);
  for (int e = 1; e <= kEpisodeCount; ++e) {
    auto& b = w.create<objLevelButton>(v.left() + step * e, row_y);
    b.sprite = find_sprite(g, episode_look(e).picture);
    b.locked = false;
    b.lvl = e;
    b.refreshLock();
    buttons_[size_t(e - 1)] = b.ref<objLevelButton>();
  }
  // Made after the buttons, so the current episode's selection above leaves it as it is.
  const double cx = v.left() + v.width / 2;
  auto& go = w.create<objSelectButton>(cx - kGoLeftOfMiddle, v.bottom() - kSelectAbove);
  if (on_own_screen_) go.locked = false;
  go_ = go.ref<objSelectButton>();
  daily_ = w.create<objDailyButton>(cx + kDailyRightOfMiddle, v.bottom() - kDailyAbove)
               .ref<objDailyButton>();

  target_y = std::round(v.top() + v.height - kPromptAbove);
  text = w.screen() == kMenuScreen ? "SELECT AN EPISODE:" : "";
  y = target_y + kSlideFrom;
  image_alpha = 0;
  apply_backdrop(w);

  // The highlight starts on the current episode, or the first.
  const int lvl = g.state.lvl;
  if (auto* b = w.get(buttons_[size_t(is_episode(lvl) ? lvl - 1 : 0)])) b->leads_on = true;
}

void objLevelSelect::on_step() {
  y = smooth_move(y, target_y, kPlaceEase);
  image_alpha = smooth_move(image_alpha, 1, kFadeEase);
}

void objLevelSelect::episode_chosen() {
  if (auto* go = world().get(go_)) lead_on(*go);
}

void objLevelSelect::on_draw(Canvas& canvas) {
  const GlobalState& s = game(*this).state;
  const View& v = world().view;
  const double cx = v.left() + v.width / 2;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_alpha(std::clamp(image_alpha, 0.0, 1.0));
  if (!text.empty()) {
    canvas.set_font(s.buttonFont);
    draw_text_shadow(canvas, cx, y, text, kInk, kWhite);
  }
  if (on_own_screen_) {
    canvas.set_font(s.titleFont);
    canvas.draw_text(cx, v.top() + kTitleBelowTop, "GLACIMO!", kTitleScale, kTitleScale);
  }
  canvas.set_font(previous);
}

// --- objControlSelect ----------------------------------------------------------------------

namespace {
constexpr double kBoxesRight = 48;                                     // of the view's centre
constexpr double kTiltBelow = 36, kTouchBelow = 54, kSwipeBelow = 72;  // the title
constexpr double kHintBelow = 90;  // the title: the desktop's note
constexpr double kDemoAbove = 92;  // the view's bottom
}  // namespace

void objControlSelect::on_create() {
  World& w = world();
  const View& v = w.view;
  const double cx = v.left() + v.width / 2;
  start_transition(w);
  title_y = std::round(v.top() + kTitleBelowTop);
  w.create<objTiltTickBox>(cx + kBoxesRight, title_y + kTiltBelow);
  w.create<objTouchTickBox>(cx + kBoxesRight, title_y + kTouchBelow);
  w.create<objSwipeTickBox>(cx + kBoxesRight, title_y + kSwipeBelow);
  auto& go = w.create<objSelectButton>(cx, v.bottom() - kSelectAbove);
  go.start = true;
  go.locked = false;
  go.leads_on = true;
  go_ = go.ref<objSelectButton>();
  apply_backdrop(w);
  demo_x = cx;
  demo_y = v.bottom() - kDemoAbove;
  showControls();
}

void objControlSelect::showControls() {
  // It fades in where it stands.
  show_controls_demo(world(), demo_x, demo_y);
}

void objControlSelect::on_draw(Canvas& canvas) {
  const GlobalState& s = game(*this).state;
  const View& v = world().view;
  const double cx = v.left() + v.width / 2;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(s.titleFont);
  canvas.draw_text(cx, title_y, "SELECT#CONTROLS", kTitleScale, kTitleScale);
  if (!s.mobile) {
    // The schemes take effect on a touch device; here the keys steer.
    canvas.set_font(s.menuFont);
    draw_text_shadow(canvas, cx, title_y + kHintBelow, "ON A PHONE OR TABLET", kInk, kWhite);
  }
  canvas.set_font(previous);
}

void show_chosen_controls(Game& game) {
  if (auto* select = game.world().first<objControlSelect>()) select->showControls();
}

}  // namespace glacimo
