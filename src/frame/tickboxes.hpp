// Tick boxes: objTickBox, a box with a label to its left that a tap ticks, and the settings'
// radio group of control schemes (tilt, touch, swipe), of which exactly the chosen one is ticked.
// A tick box is a widget, not a button: a ticked box ignores presses, and every release on the
// box saves the settings record.
#pragma once

#include <string>

#include "frame/focus.hpp"

namespace glacimo {

class Game;
struct SoundBuffer;

// Pointer 0: a press on the unticked box holds it with a click; the release on the box while
// held ticks it with a click; any release on the box then saves the settings; a release anywhere
// lets go. Not pressed while the game is paused (an open message box). Drawn as spr_tickbox
// frame 0 unticked, 1 held, 2 ticked, the label right-aligned 12 px left of it.
class objTickBox : public objWidget {
  GLACIMO_KIND(objTickBox, objWidget)
 public:
  static constexpr double kLabelGap = 12;

  bool enabled = false;  // ticked
  bool pressed = false;
  std::string text;

  void on_create() override;
  void on_end_step() override;
  void on_draw(Canvas& canvas) override;
  // What a tap does: an unticked box ticks with both clicks; the settings are saved.
  void activate() override;
  // Ticks the box.
  virtual void tick() { enabled = true; }

  Game& game() const;

 protected:
  bool on_box(double view_x, double view_y) const;
  void click();
  void save_settings();

 private:
  const SoundBuffer* click_ = nullptr;
};

// One control scheme of the radio group: ticked at creation when it is the chosen `controls`;
// ticking it chooses it, unticks the others and shows the scheme (GameHooks::show_controls).
class objControlTickBox : public objTickBox {
  GLACIMO_KIND(objControlTickBox, objTickBox)
 public:
  virtual int scheme() const = 0;  // the value of `controls`: 0 tilt, 1 touch, 2 swipe
  void on_create() override;
  void tick() override;
};

class objTiltTickBox : public objControlTickBox {
  GLACIMO_KIND(objTiltTickBox, objControlTickBox)
 public:
  int scheme() const override { return 0; }
  void on_create() override;
};

class objTouchTickBox : public objControlTickBox {
  GLACIMO_KIND(objTouchTickBox, objControlTickBox)
 public:
  int scheme() const override { return 1; }
  void on_create() override;
};

class objSwipeTickBox : public objControlTickBox {
  GLACIMO_KIND(objSwipeTickBox, objControlTickBox)
 public:
  int scheme() const override { return 2; }
  void on_create() override;
};

}  // namespace glacimo
