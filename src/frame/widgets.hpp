// The buttons every screen is made of: the base button (objButton) with the press logic and
// drawing every button shares, and the modal boxes (objMessageBox, objQuestionBox). The button
// kinds of the screens are built on objButton in buttons.hpp, icon_buttons.hpp and
// shop_buttons.hpp; tick boxes and sliders are widgets of their own (tickboxes.hpp, sliders.hpp).
#pragma once

#include <string>

#include "engine/entity.hpp"
#include "engine/handle.hpp"
#include "frame/focus.hpp"

namespace glacimo {

class Game;

// Pressed by pointer 0: a press strictly inside the box while enabled (and, if pauseable, while
// the game is not paused) holds it with a click; the release clicks again and, still strictly
// inside, runs onPress. Drawn in four looks: idle, highlighted (the keyboard's focus), pressed,
// disabled.
class objButton : public objWidget {
  GLACIMO_KIND(objButton, objWidget)
 public:
  static constexpr int kIdleLook = 0, kHighlightedLook = 1, kPressedLook = 2, kDisabledLook = 3;

  bool pressed = false;  // a press began on it and has not been released
  // In pooled memory, so that a box opened with a message in a warm game allocates nothing.
  PooledString text = "Button";
  bool enabled = true;
  bool sound = true;  // clicks on press and release

  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
  // What a completed press does.
  virtual void onPress() {}

  bool can_focus() const override { return enabled; }
  // As a tap: both clicks, then onPress.
  void activate() override;

  Game& game() const;
  // The look it is drawn in now.
  int look() const {
    return !enabled        ? kDisabledLook
           : pressed       ? kPressedLook
           : highlighted() ? kHighlightedLook
                           : kIdleLook;
  }

 protected:
  // True if the point (view pixels) lies strictly inside the button's box.
  bool strictly_inside(double view_x, double view_y) const;
  void click();
  void draw_label(Canvas& canvas, double label_x, double label_y) const;
};

// A modal box with a text: it pauses the game while it is open, and a tap on it (or the back
// key) closes it.
class objMessageBox : public objButton {
  GLACIMO_KIND(objMessageBox, objButton)
 public:
  static constexpr double kDepth = -20000;
  int icon = -1;  // index in the shop-item icon strip; -1 for none
  // Another picture where the item icon goes (a reward's currency), when there is no icon.
  const Sprite* picture = nullptr;
  double picture_frame = 0;
  double width = 120;

  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
  void onPress() override { close(); }
  void close() { destroy(); }
  bool can_focus() const override { return false; }  // the focus gives it every key instead
};

class objQuestionButton;

// Drawn like a message box, with a NO and a YES button. NO (or the back key) closes it and
// changes nothing; YES closes it and then does what was asked.
class objQuestionBox : public objButton {
  GLACIMO_KIND(objQuestionBox, objButton)
 public:
  int icon = -1;
  double width = 120;
  void (*on_yes)(Game& game) = nullptr;  // runs once the box has closed and the game resumed

  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
  // Closes the box; on YES then runs on_yes, so that a box it opens is not resumed away.
  void answer(bool yes);
  bool can_focus() const override { return false; }  // its NO and YES take the focus

 private:
  void place_buttons();
  Ref<objQuestionButton> no_, yes_;
};

// The NO or YES button of a question box: a press answers its box.
class objQuestionButton : public objButton {
  GLACIMO_KIND(objQuestionButton, objButton)
 public:
  bool yes = false;
  Ref<objQuestionBox> box;
  void onPress() override;
};

// The shared routines that open the boxes; the boxes place themselves.
objMessageBox& messagebox(Game& game, std::string_view text);
objQuestionBox& questionbox(Game& game, std::string_view text, int icon,
                            void (*on_yes)(Game& game) = nullptr);

}  // namespace glacimo
