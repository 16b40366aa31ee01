/*
 * Carries an objective from setup to payout. setupTier fills in the target and text,
 * updateProgress folds a run into progress_target, and on_end_step, while the panel shows, moves
 * progress after it and calls markComplete once the target is reached. From there the flags follow
 * in order: fallingtick while the tick drops, drawtick once it can be tapped, pressed while it is
 * held, claim until the payment destroys the objective. on_draw reads this state and changes
 * nothing but the cached wrap width. The free functions at the end copy the slots into the record
 * and clear objectives from the world.
 */
#include "objectives/objective.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/currency.hpp"
#include "frame/easing.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "frame/sound.hpp"
#include "frame/widget_art.hpp"
#include "frame/widgets.hpp"
#include "objectives/catalogue.hpp"
#include "world/art.hpp"
#include "world/particles.hpp"
#include "world/run.hpp"

namespace glacimo {

namespace {
constexpr std::string_view kMenuScreen = "menu";

// The panel's picture: 148 x 28 about its centre. Presses and sparkles use this geometry, so
// they do not hang on the picture being drawn.
constexpr double kPanelLeft = 74, kPanelTop = 14, kPanelWidth = 148, kPanelHeight = 28;
constexpr double kSparkleMargin = 16;  // a sparkle's picture stays on the panel
constexpr int kPanelBarFrame = 0, kPanelPlainFrame = 1;

// The tick and the tier medal share the round socket at the panel's left end.
constexpr double kTickX = -57, kTickY = -1;
constexpr double kDustX = -57, kDustY = -2, kDustScale = 1.5, kDustAnimation = 1;
constexpr double kTickFade = 0.05, kTickShrink = 0.3, kTickDropScale = 8;

constexpr double kTextX = -40, kTextY = -4, kTextPlainDrop = 3;
constexpr double kTextWrap = 108, kTextWrapUnderReward = 96, kLineSep = 8;
constexpr Color kTextShadow{64, 64, 64};
constexpr double kRewardRight = 66, kRewardY = -9, kRewardGap = 1;
constexpr Color kRewardColour{255, 255, 0};

constexpr double kBarX = -42, kBarY = 7;
constexpr Color kBarTrack = kInk;

constexpr int kSecond = 60;
constexpr double kAppearPitch = 0.6, kAppearPitchStep = 0.1;
// The opacity rises by steps of 0.05 from values like -1.5, so it only comes near 0.
constexpr double kNearZero = 1e-6;

bool on_menu(const World& w) { return w.screen() == kMenuScreen; }

// A sound that was not found is null and simply stays silent.
void play_at(Game& g, const SoundBuffer* sound, double pitch = 1) {
  if (sound != nullptr) g.mixer().play(*sound, kEffectPriority, g.state.soundvolume, pitch, false);
}

const Sprite* currency_picture(const Game& g, int lvl) {
  return find_sprite(g, episode(lvl).currency_icon);
}
}  // namespace

const KindInfo& objObjective::static_kind() {
  static const KindInfo& info = detail::register_kind<objObjective, Entity>("objObjective");
  return info;
}

namespace {
// Calling static_kind() during start-up registers the plain kind even if no other code asks for it
// first.
[[maybe_unused]] const KindInfo& objective_registered = objObjective::static_kind();
}  // namespace

const KindInfo& objObjective::kind() const { return kind_ != nullptr ? *kind_ : static_kind(); }

Game& objObjective::game() const { return glacimo::game(*this); }

void objObjective::on_create() {
  persistent = true;
  depth = kDepth;
  image_speed = 0;
  const View& v = world().view;
  target_x = v.width / 2;
  visible = on_menu(world());
  // Starts from the present opacity rather than the default 1, so the first frame compares against
  // a real value.
  previous_image_alpha_ = image_alpha;
  set_timer(0, kSecond);
  const Game& g = game();
  panel_ = find_sprite(g, "spr_objective");
  tick_ = find_sprite(g, "spr_objective_tick");
  medal_ = find_sprite(g, "spr_objective_tier");
  coin_ = find_sprite(g, "spr_currency_small");
  click_ = find_sound(g, "snd_click");
  appear_ = find_sound(g, "snd_objective_appear");
  complete_sound_ = find_sound(g, "snd_objective_complete");
  reward_ = find_sound(g, "snd_objective_reward");
}

void objObjective::on_screen_start() {
  // Back on the menu it slides in again; every other screen hides it.
  visible = on_menu(world());
  // One view width left of target_x: in a view 320 wide it slides from -160 to 160. x moves only
  // in on_end_step, and only while the panel shows.
  x = -world().view.width / 2;
  depth = kDepth;
}

// --- The user actions -------------------------------------------------------------------------

void objObjective::setupTier() {
  // Without a row the target stays 0, which hides the bar and keeps on_end_step from ever
  // completing the objective.
  progress_max = 0;
  // Clamped before use because tier - 1 indexes the targets here and picks the medal's frame in
  // on_draw.
  tier = std::clamp(tier, 1, 4);
  reward_text_ = "+" + std::to_string(int(kReward) * tier);
  // The texts may change here, so text_wrap has to measure again.
  wrap_ = 0;
  if (row_ == nullptr) return;
  singlegame = row_->singlegame;
  progress_max = row_->targets[size_t(tier - 1)];
  text = objective_text(*row_, tier, game().state.lvl);
}

// With a target of 100, runs of 40 and 30 leave a running total at 70 but a single-game objective
// at 30. With no run statistics the value is 0, which adds nothing to a total and resets an
// unreached single game.
void objObjective::updateProgress() {
  if (row_ != nullptr) {
    const RunStats* run = run_stats(*this);
    const double value = run != nullptr ? run->*(row_->statistic) : 0;
    // The comparison is needed beside the flag: complete is set on the menu, so a target reached
    // in a run can still have complete false when the next run is folded in.
    if (!singlegame) {
      progress_target += value;
    } else if (!complete && progress_target < progress_max) {
      // A reached single-game objective keeps its target until it is claimed: a worse run
      // never takes a completed objective away.
      progress_target = value;
    }
  }
  // Yields exactly progress_max once the target is reached; the equality test in on_end_step
  // relies on that.
  progress_target = std::min(progress_max, progress_target);
}

// Leaves index as it was when no slot holds this objective.
void objObjective::findSlot() {
  const GlobalState& s = game().state;
  for (size_t i = 0; i < s.objective.size(); ++i) {
    if (s.objective[i] == handle()) {
      index = int(i);
      return;
    }
  }
}

void objObjective::markComplete() {
  complete = true;
  // Puts off the next sparkle try by a full 60 frames.
  set_timer(0, kSecond);
  alpha = 0;
  scale = kTickDropScale;
  fallingtick = true;
  play_at(game(), complete_sound_);
  // The dropping tick, large at first, passes in front of the other panels.
  world().each<objObjective>([](objObjective& o) { o.depth = kDepth; });
  // Set after the loop, which resets this objective's depth too.
  depth = kDepth - 1;
}

// Announces the reward and counts the objective as completed; the coins themselves are added in
// on_end_step, when claim is set and the game is not paused.
void objObjective::claimReward() {
  Game& g = game();
  GlobalState& s = g.state;
  claim = true;
  play_at(g, reward_);
  const int amount = int(kReward) * tier;
  objMessageBox& box =
      messagebox(g, "Objective complete! You've been rewarded with " + std::to_string(amount) +
                        " " + std::string(episode(s.lvl).currency_word) + ".");
  box.picture = currency_picture(g, s.lvl);
  s.objectivescompleted += 1;
}

// --- Each frame -------------------------------------------------------------------------------

void objObjective::follow_pointer() {
  Game& g = game();
  const TouchPoint& p = g.input().touch[0];
  const View& v = world().view;
  // The touch is relative to the view while the panel lies in world coordinates, so the view's
  // corner is added.
  const double px = v.x + p.x, py = v.y + p.y;
  const Box panel{x - kPanelLeft, y - kPanelTop, x - kPanelLeft + kPanelWidth,
                  y - kPanelTop + kPanelHeight};
  const bool on_panel = panel.contains(px, py);
  // drawtick limits presses to a landed tick. The press is handled before the release, so a tap
  // that begins and ends within one frame still claims.
  if (p.pressed && on_panel && !g.state.paused && drawtick) {
    pressed = true;
    play_at(g, click_);
  }
  // Only a press that began on this panel counts. Letting go elsewhere cancels the claim but still
  // clicks and lets the tick up.
  if (p.released && pressed) {
    if (on_panel) {
      claimReward();
      g.state.gameswithoutobjective = 0;
    }
    pressed = false;
    play_at(g, click_);
  }
}

void objObjective::on_end_step() {
  Game& g = game();
  const bool shown = visible && image_alpha > kNearZero;
  if (shown) {
    follow_pointer();
    x = smooth_move(x, target_x, k);
    // A step may overshoot progress_target; the next frame takes the other branch and sets
    // progress back to it. Without a bar progress jumps there at once.
    if (progress < progress_target && shows_bar()) {
      progress += progress_max / (bar_width * 2);  // a full bar fills in 220 frames
    } else {
      progress = progress_target;
      // An objective without a target (no kind has set it up) has nothing to complete.
      if (!complete && progress_max > 0 && progress == progress_max) markComplete();
    }
  } else if (visible && std::fabs(image_alpha) <= kNearZero && previous_image_alpha_ < -kNearZero) {
    // It is about to show: the panels come in one after another, each a little higher.
    findSlot();
    play_at(g, appear_, kAppearPitch + kAppearPitchStep * index);
  }
  // Stored after the test above, in hidden frames too, so the appearing sound plays only in the
  // frame where the opacity comes up to 0 from below.
  previous_image_alpha_ = image_alpha;

  // From 8 the scale drops by 0.3 a frame: 24 steps bring it to 0.8, and the frame after that the
  // tick lands with a puff of dust. The opacity is full after about 20 frames.
  if (fallingtick) {
    alpha += kTickFade;
    if (scale > 1) {
      scale -= kTickShrink;
    } else {
      drawtick = true;
      fallingtick = false;
      auto& puff = world().create<objDust>(x + kDustX, y + kDustY);
      puff.sprite = picture(puff, Pic::BigDust);
      puff.image_speed = kDustAnimation;
      puff.image_xscale = puff.image_yscale = kDustScale;
      puff.depth = depth - 1;
    }
  }
  // Paid once the message about it has been closed.
  if (claim && !g.state.paused) {
    // The same product claimReward announced, so tier must not change between the claim and this
    // payment.
    gain_coins(g, kReward * tier);
    destroy();
  }
}

void objObjective::on_timer(int n) {
  if (n != 0) return;
  Random& r = game().objective_random;
  // Rearmed before any test, so the timer keeps running while the panel is hidden or unfinished.
  // The next try comes 30 to 59 frames later.
  set_timer(0, int(r.irandom_range(kSecond / 2, kSecond - 1)));
  if (!visible || image_alpha <= kNearZero || !complete || !drawtick || pressed) return;
  const double left = std::round(x - kPanelLeft), top = std::round(y - kPanelTop);
  // Offsets run from 0 to 131 across and, below, from 0 to 11 down: the panel's 148 x 28 less the
  // margin of 16.
  const double sx = double(r.irandom_range(0, (long long)(kPanelWidth - kSparkleMargin) - 1));
  const double sy = double(r.irandom_range(0, (long long)(kPanelHeight - kSparkleMargin) - 1));
  auto& spark = world().create<objDust>(left + sx, top + sy);
  spark.sprite = picture(spark, Pic::Sparkle);
  spark.depth = depth - 1;
}

// --- Drawing ----------------------------------------------------------------------------------

double objObjective::text_wrap(const Canvas& canvas) {
  if (wrap_ > 0) return wrap_;
  wrap_ = kTextWrap;
  // The reward stands at the panel's top right. A text of two lines or more has its first line
  // up there too, and so has a single line over a bar; it wraps shorter where that line would
  // run under the reward.
  const bool one_line = canvas.text_height(text, kLineSep, kTextWrap) <= canvas.text_height(text);
  // A lone line without a bar is drawn kTextPlainDrop lower, clear of the reward, and keeps the
  // full width.
  if (one_line && !shows_bar()) return wrap_;
  const std::string_view t = text;
  int first_line = 0;
  // The first line: the most words, up to a space or the end, that fit the wrap width.
  for (size_t at = t.find(' ');; at = t.find(' ', at + 1)) {
    const int w = canvas.text_width(t.substr(0, at));
    // If even the first word is too wide, first_line stays 0 and the full wrap width is kept.
    if (w > kTextWrap) break;
    first_line = w;
    if (at == std::string_view::npos) break;
  }
  const double reward_left = kRewardRight - canvas.text_width(reward_text_) - kRewardGap;
  if (kTextX + first_line >= reward_left) wrap_ = kTextWrapUnderReward;
  return wrap_;
}

// Uses the font and opacity on_draw has already set on the canvas; only the coin gets its opacity
// here. Each shadow goes first, one pixel lower, so the coloured text covers it.
void objObjective::draw_reward(Canvas& canvas, double ox, double oy) const {
  const Game& g = game();
  const double a = std::min(image_alpha, 1.0);
  canvas.set_halign(HAlign::Right);
  canvas.set_valign(VAlign::Middle);
  canvas.set_colour(kTextShadow);
  canvas.draw_text(ox + kRewardRight, oy + kRewardY + 1, reward_text_);
  canvas.set_colour(kRewardColour);
  canvas.draw_text(ox + kRewardRight, oy + kRewardY, reward_text_);
  if (const Sprite* coin = coin_) {
    SpriteStyle style;
    style.frame = std::clamp(g.state.lvl, 1, 4) - 1;
    style.alpha = a;
    canvas.draw_sprite(*coin, ox + kRewardRight + kRewardGap, oy + kRewardY, style);
  }
}

void objObjective::on_draw(Canvas& canvas) {
  if (image_alpha <= kNearZero) return;
  const Game& g = game();
  // The opacity can rise past 1, so it is capped for drawing.
  const double a = std::min(image_alpha, 1.0);
  const double ox = std::round(x), oy = std::round(y);
  const bool bar = shows_bar();

  if (const Sprite* panel = panel_) {
    SpriteStyle style;
    style.frame = bar ? kPanelBarFrame : kPanelPlainFrame;
    style.alpha = a;
    canvas.draw_sprite(*panel, ox, oy, style);
  }
  if (drawtick) {
    if (const Sprite* tick = tick_) {
      SpriteStyle style;
      style.frame = pressed ? 1 : 0;
      style.alpha = a;
      canvas.draw_sprite(*tick, ox + kTickX, oy + kTickY, style);
    }
  } else if (const Sprite* medal = medal_) {
    SpriteStyle style;
    style.frame = tier - 1;
    style.alpha = a;
    canvas.draw_sprite(*medal, ox + kTickX, oy + kTickY, style);
  }
  // Drawn after the medal, which stays in the socket until the tick has landed.
  if (fallingtick) {
    if (const Sprite* tick = tick_) {
      SpriteStyle style;
      style.xscale = style.yscale = scale;
      style.alpha = std::clamp(alpha, 0.0, 1.0) * a;
      canvas.draw_sprite(*tick, ox + kTickX, oy + kTickY, style);
    }
  }

  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  if (g.state.menuFont != nullptr) {
    canvas.set_font(g.state.menuFont);
    canvas.set_alpha(a);
    // Must follow set_font, since text_wrap measures with the canvas's current font and keeps the
    // result.
    const double wrap = text_wrap(canvas);
    const double tx = ox + kTextX, ty = oy + kTextY + (bar ? 0 : kTextPlainDrop);
    canvas.set_halign(HAlign::Left);
    canvas.set_valign(VAlign::Middle);
    canvas.set_colour(kTextShadow);
    canvas.draw_text(tx, ty + 1, text, 1, 1, kLineSep, wrap);
    canvas.set_colour(kWhite);
    canvas.draw_text(tx, ty, text, 1, 1, kLineSep, wrap);
    draw_reward(canvas, ox, oy);
  }
  canvas.set_font(previous);

  if (bar && progress > 0) {
    const double bx = ox + kBarX, by = oy + kBarY;
    // earned is the track up to progress_target, shown the fill on top of it. With a target of
    // 200, 100 earned and 50 shown, they are 55 and 28 of 110 pixels. A bar implies a target above
    // 1, so the division is sound.
    const double earned = std::round(progress_target / progress_max * bar_width);
    const double shown = std::round(std::min(progress, progress_max) / progress_max * bar_width);
    if (earned >= 1) canvas.draw_rect(bx, by, bx + earned - 1, by + 2, kBarTrack, a);
    if (shown >= 1) {
      // Three rows high: the middle colour fills all three, then the light one covers the top row
      // and the dark one the bottom.
      canvas.draw_rect(bx, by, bx + shown - 1, by + 2, c_bar, a);
      canvas.draw_rect(bx, by, bx + shown - 1, by, c_ltbar, a);
      canvas.draw_rect(bx, by + 2, bx + shown - 1, by + 2, c_dkbar, a);
    }
  }
}

// --- The slots --------------------------------------------------------------------------------

StoredSlots stored_objective_slots(Game& game) {
  // A slot stays empty when its handle leads to no living objective or the objective has save off.
  StoredSlots slots;
  const World& w = game.world();
  for (size_t i = 0; i < slots.size(); ++i) {
    const Entity* e = w.resolve(game.state.objective[i]);
    if (e == nullptr || !e->alive() || !e->is<objObjective>()) continue;
    const auto& o = static_cast<const objObjective&>(*e);
    if (!o.save) continue;
    // Stores progress_target, not the shown progress, so saving while the bar still fills loses
    // nothing.
    slots[i] = StoredObjective{KindName(o.kind().name), o.tier, o.progress_target};
  }
  return slots;
}

void save_objectives_record(Game& game) {
  // Without a platform there is no storage to write to.
  if (!game.has_platform()) return;
  save_objectives(game.state, game.platform().storage(), game.random(),
                  stored_objective_slots(game));
}

// Leaves the handles in the game state's slots alone; restore_objectives resets those itself.
void remove_all_objectives(Game& game) {
  game.world().each_alive<objObjective>([](objObjective& o) { o.destroy(); });
}

}  // namespace glacimo
