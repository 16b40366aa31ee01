// The assist screen `assist` (objAssist), reached from the settings' ASSIST button: tick boxes
// for fewer flashes, the strong outline on what hurts and the daily run's ghost, and the game
// speed (100, 85 or 70 %) as a group of which exactly one is ticked. Every change is saved to
// the options file at once.
#pragma once

#include "frame/buttons.hpp"
#include "frame/tickboxes.hpp"
#include "screens/screen_frame.hpp"

namespace glacimo {

class objAssist : public objScreenFrame {
  GLACIMO_KIND(objAssist, objScreenFrame)
 public:
  static constexpr double kFirstRowAbove = 25;  // as on the settings: a third down, less this
  static constexpr double kRowGap = 21;
  static constexpr double kSpeedGap = 28;  // the speeds stand a little apart from the switches
  static constexpr double kTickBoxRight = 48;
  static constexpr double kNoteBelow = 24;  // the note under the last speed
  static constexpr double kNoteMargin = 24;

  void on_create() override;
  void on_draw(Canvas& canvas) override;

 private:
  double note_y_ = 0;
};

// "ASSIST" on the settings screen: to the assist screen.
class objAssistButton : public objButton {
  GLACIMO_KIND(objAssistButton, objButton)
 public:
  void on_create() override;
  void onPress() override;
};

// An assist tick box: a press on the box holds it, the release on it changes the option and
// saves the options file (a tick box of the settings saves the settings instead).
class objAssistTickBox : public objTickBox {
  GLACIMO_KIND(objAssistTickBox, objTickBox)
 public:
  void on_end_step() override;
  void activate() override;

 protected:
  virtual bool takes_press() const { return true; }  // a ticked switch can be unticked
  virtual void choose() = 0;                         // the change, then the file is saved
  void save_options();
};

// An on/off option: ticked while the option is on; a press turns it over.
class objAssistSwitch : public objAssistTickBox {
  GLACIMO_KIND(objAssistSwitch, objAssistTickBox)
 public:
  void on_create() override;

 protected:
  virtual bool& option() const = 0;
  void choose() override;
};

class objFewerFlashesTickBox : public objAssistSwitch {
  GLACIMO_KIND(objFewerFlashesTickBox, objAssistSwitch)
 public:
  void on_create() override;

 protected:
  bool& option() const override;
};

class objStrongOutlineTickBox : public objAssistSwitch {
  GLACIMO_KIND(objStrongOutlineTickBox, objAssistSwitch)
 public:
  void on_create() override;

 protected:
  bool& option() const override;
};

class objGhostTickBox : public objAssistSwitch {
  GLACIMO_KIND(objGhostTickBox, objAssistSwitch)
 public:
  void on_create() override;

 protected:
  bool& option() const override;
};

// One game speed of the group: ticked when it is the chosen speed; ticking it chooses it and
// unticks the others. A ticked one ignores presses, as the control schemes do.
class objSpeedTickBox : public objAssistTickBox {
  GLACIMO_KIND(objSpeedTickBox, objAssistTickBox)
 public:
  int speed = 100;  // percent; set right after creation, then refresh()
  void refresh();

 protected:
  bool takes_press() const override { return !enabled; }
  void choose() override;
};

}  // namespace glacimo
