// The keyboard and controller focus: every screen's buttons, tick boxes and sliders are widgets
// (objWidget), and one of them is highlighted. The arrow keys move the highlight to the nearest
// widget in their direction, Enter or space presses the highlighted one, left and right change a
// highlighted slider. An open message box takes every key: Enter or space closes the box on top,
// the back key closes them all. The pointer works beside it as it always does.
//
// The highlight starts on the widget that leads on: the first marked `leads_on` (by its screen,
// or by its kind), else the first whose kind the rules give the Enter key, else the top-left
// one. On a touch device nothing is highlighted until the player uses a key. A key the focus
// acts on is used up for the frame, so that nothing else acts on the same press.
#pragma once

#include "engine/entity.hpp"
#include "engine/handle.hpp"

namespace glacimo {

class Canvas;
class Game;

// Something on a screen that the focus can highlight and press.
class objWidget : public Entity {
  GLACIMO_KIND(objWidget, Entity)
 public:
  bool pauseable = true;  // ignores presses while the game is paused
  bool leads_on = false;  // the screen's highlight starts here

  // May be highlighted now (besides being active, visible, in the view, and not held by a
  // pause it respects).
  virtual bool can_focus() const { return true; }
  // Where the widget is for the arrow keys, in world pixels.
  virtual void focus_point(double& fx, double& fy) const {
    fx = x;
    fy = y;
  }
  // What a tap on it does, for Enter and space.
  virtual void activate() {}
  // Left (-1) or right (1) on the highlighted widget; false to let the arrow move the highlight.
  virtual bool nudge(int /*direction*/) { return false; }
  // Where an arrow (dx, dy) leads from here when the widget knows better than the nearest one
  // in that direction (the next row of a scrolling list, which it scrolls into view first);
  // null for the nearest.
  virtual objWidget* next_toward(int /*dx*/, int /*dy*/) { return nullptr; }
  // The rules give this kind the Enter key: it leads on where no widget is marked.
  virtual bool takes_enter() const { return false; }

  // True while the focus shows its highlight on this widget.
  bool highlighted() const;
};

// Marks the widget as the one its screen leads on (and no other), and moves the highlight to it.
void lead_on(objWidget& widget);

// A highlight frame round a box in world pixels (inclusive corners): a 1 px yellow line with a
// 1 px dark ink line round it, so that it reads on light and dark backdrops alike.
void draw_focus_frame(Canvas& canvas, double left, double top, double right, double bottom);

class Focus {
 public:
  // Once a frame, before the world's frame: the keys of this frame.
  void step(Game& game);
  // The highlighted widget, if it is shown.
  bool highlights(const Entity& e) const { return shown_ && e.handle() == current_; }
  bool shown() const { return shown_; }
  void move_to(const objWidget& w);
  EntityHandle current() const { return current_; }

 private:
  // The highlight the player chose, kept while a box holds the focus elsewhere.
  EntityHandle home_;
  EntityHandle current_;
  bool keys_used_ = false;     // on a touch device, the highlight shows once a key is used
  bool player_chose_ = false;  // the arrows moved the highlight on this screen
  bool shown_ = false;
};

}  // namespace glacimo
