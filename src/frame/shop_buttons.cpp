#include "frame/shop_buttons.hpp"

#include <charconv>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "frame/control.hpp"
#include "frame/episodes.hpp"
#include "frame/game.hpp"
#include "frame/text.hpp"
#include "frame/widget_art.hpp"

namespace glacimo {

namespace {

constexpr int kCountWait = kFramesPerSecond;  // timer 0
constexpr double kCountStep = 0.9;
constexpr Color kBalanceColour{248, 232, 64};
// The icon's balance sits on its lower right corner, the currency's picture just right of it.
constexpr double kIconNumberRight = 10, kIconNumberBelow = 12;
// The labelled button's balance starts this far right of the button.
constexpr double kButtonGap = 4;
constexpr double kPictureGap = 7;  // from the number's end to the currency picture's middle
constexpr double kToComeGap = 4;   // between "20+" and the number

// Writes a whole number (or what is left of it) into the buffer, with an optional "+".
void format_whole(char (&out)[32], double value, bool plus) {
  const auto [end, ec] =
      std::to_chars(out, out + sizeof(out) - 2, value, std::chars_format::fixed, 0);
  char* at = ec == std::errc() ? end : out;
  if (plus) *at++ = '+';
  *at = '\0';
}

bool shop_open(const GlobalState& s) { return s.totalgames > 0; }

// Each frame after the base logic: once the wait is over the amount to come shrinks a step.
void count_up(Game& g, int add, const SoundBuffer* coin_sound) {
  GlobalState& s = g.state;
  if (add != 1 || !(s.coinsadd > 0)) return;
  s.coinsadd = std::floor(kCountStep * s.coinsadd);
  play_sound(g, coin_sound);
}

// The number in yellow with a black outline, the amount to come left of it; `right` is where
// the number ends.
void draw_balance(Canvas& c, const Font* font, const BalanceLabel& label, double right, double y) {
  DrawStateGuard keep(c);
  const Font* previous = c.font();
  c.set_font(font);
  c.set_halign(HAlign::Right);
  c.set_valign(VAlign::Middle);
  draw_text_outlined(c, right, y, label.balance_text(), kBlack, kBalanceColour);
  if (!label.to_come_text().empty()) {
    const double left = right - c.text_width(label.balance_text()) - kToComeGap;
    draw_text_outlined(c, left, y, label.to_come_text(), kBlack, kBalanceColour);
  }
  c.set_font(previous);
}

void draw_picture(Canvas& c, const Sprite* picture, double x, double y, double alpha) {
  if (picture == nullptr) return;
  SpriteStyle style;
  style.alpha = alpha;
  c.draw_sprite(*picture, x, y, style);
}

}  // namespace

void BalanceLabel::update(double balance, double to_come) {
  const double shown = std::round(balance - to_come) + 0.0;  // never "-0"
  const double coming = to_come > 0 ? std::round(to_come) : 0;
  if (shown != balance_value_) {
    balance_value_ = shown;
    format_whole(balance_, shown, false);
  }
  if (coming != to_come_value_) {
    to_come_value_ = coming;
    if (coming > 0) {
      format_whole(to_come_, coming, true);
    } else {
      to_come_[0] = '\0';
    }
  }
}

// --- objShopButton ------------------------------------------------------------------------------

void objShopButton::on_create() {
  objButton::on_create();
  text = "SHOP";
  coin_ = find_sprite(game(), "spr_coin");
  coin_sound_ = find_sound(game(), "snd_coin");
  enabled = shop_open(game().state);
  restart_count();
  label_.update(game().state.coins, game().state.coinsadd);
}

void objShopButton::restart_count() {
  add = 0;
  set_timer(0, kCountWait);
}

void objShopButton::on_timer(int n) {
  if (n == 0) add = 1;
}

void objShopButton::on_step() { enabled = shop_open(game().state); }

void objShopButton::on_end_step() {
  objButton::on_end_step();
  count_up(game(), add, coin_sound_);
  label_.update(game().state.coins, game().state.coinsadd);
}

void objShopButton::onPress() {
  game().state.coinsadd = 0;
  change_room(game(), "shop");
}

void objShopButton::on_draw(Canvas& canvas) {
  objButton::on_draw(canvas);
  // Left-aligned right of the button: the amount to come, the number, the coin.
  Box b;
  const double start = box(b) ? b.right : x;
  const GlobalState& s = game().state;
  DrawStateGuard keep(canvas);
  const Font* previous = canvas.font();
  canvas.set_font(s.buttonFont);
  double right = start + kButtonGap + canvas.text_width(label_.balance_text());
  if (!label_.to_come_text().empty())
    right += canvas.text_width(label_.to_come_text()) + kToComeGap;
  canvas.set_font(previous);
  draw_balance(canvas, s.buttonFont, label_, right, y);
  draw_picture(canvas, coin_, right + kPictureGap, y, image_alpha);
}

// --- objShopButtonIcon --------------------------------------------------------------------------

void objShopButtonIcon::on_create() {
  objIconButton::on_create();
  icon = kShop;
  coin_sound_ = find_sound(game(), "snd_coin");
  enabled = shop_open(game().state);
  restart_count();
  refreshCurrencyIcon();
  label_.update(game().state.currency, game().state.coinsadd);
}

void objShopButtonIcon::restart_count() {
  add = 0;
  set_timer(0, kCountWait);
}

void objShopButtonIcon::refreshCurrencyIcon() {
  currency_icon_ = find_sprite(game(), episode(game().state.lvl).currency_icon);
}

void objShopButtonIcon::on_timer(int n) {
  if (n == 0) add = 1;
}

void objShopButtonIcon::on_step() { enabled = shop_open(game().state); }

void objShopButtonIcon::on_end_step() {
  objIconButton::on_end_step();
  count_up(game(), add, coin_sound_);
  label_.update(game().state.currency, game().state.coinsadd);
}

void objShopButtonIcon::onPress() {
  game().state.coinsadd = 0;
  change_room(game(), "shop");
}

void objShopButtonIcon::on_draw(Canvas& canvas) {
  objIconButton::on_draw(canvas);
  const double right = x + kIconNumberRight, at_y = y + kIconNumberBelow;
  draw_balance(canvas, game().state.buttonFont, label_, right, at_y);
  draw_picture(canvas, currency_icon_, right + kPictureGap, at_y, image_alpha);
}

}  // namespace glacimo
