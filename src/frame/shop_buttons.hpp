// The two buttons to the shop, both with the balance beside them: objShopButton (a labelled
// button, the first episode's coins to its right) and objShopButtonIcon (the icon bar's, the
// episode's currency below its right corner). The shop opens once a run has been played.
//
// The balance counts up what was gained: it shows the balance less `coinsadd`, with the amount
// still to come as "20+" beside it. A second after the button appears, or after the last gain
// (gain_coins restarts the wait on every shop button), `coinsadd` drops to 0.9 of itself, rounded
// down, every frame with a coin sound, so the number runs up to the balance.
#pragma once

#include <string_view>

#include "frame/icon_buttons.hpp"
#include "frame/widgets.hpp"

namespace glacimo {

struct Sprite;
struct SoundBuffer;

// What a shop button shows of the balance, formatted only when the amounts change.
class BalanceLabel {
 public:
  // The balance less what is still to come, rounded; and "<amount>+" while some is to come.
  void update(double balance, double to_come);
  std::string_view balance_text() const { return balance_; }
  std::string_view to_come_text() const { return to_come_; }

 private:
  double balance_value_ = -1, to_come_value_ = -1;
  char balance_[32] = "", to_come_[32] = "";
};

class objShopButton : public objButton {
  GLACIMO_KIND(objShopButton, objButton)
 public:
  int add = 0;  // 1 once the wait is over and the balance may count up
  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
  void onPress() override;
  // Waits a second again before counting up (a gain).
  void restart_count();
  const BalanceLabel& label() const { return label_; }

 private:
  BalanceLabel label_;
  const Sprite* coin_ = nullptr;
  const SoundBuffer* coin_sound_ = nullptr;
};

class objShopButtonIcon : public objIconButton {
  GLACIMO_KIND(objShopButtonIcon, objIconButton)
 public:
  int add = 0;  // 1 once the wait is over and the balance may count up
  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_draw(Canvas& canvas) override;
  void onPress() override;
  void restart_count();
  // Picks the picture of the episode's currency again (the menu calls it when the episode
  // changes).
  void refreshCurrencyIcon();
  const BalanceLabel& label() const { return label_; }
  const Sprite* currency_icon() const { return currency_icon_; }

 private:
  BalanceLabel label_;
  const Sprite* currency_icon_ = nullptr;
  const SoundBuffer* coin_sound_ = nullptr;
};

}  // namespace glacimo
