// The real game on one of its quiet screens, for trying the widgets through the frame loop: the
// screens the widgets lead to are there (empty where the game has none yet), pointer 0 and the
// keys are scripted, and every sound started is logged.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "frame/game.hpp"
#include "support/game_fixture.hpp"

namespace glacimo::test {

struct WidgetFixture {
  static constexpr const char* kScreens[] = {"shop",        "options",      "about",
                                             "statistics",  "credits",      "levelselect",
                                             "newtopscore", "controlselect"};

  explicit WidgetFixture(std::string_view screen = "options", bool mobile = false) {
    f.platform->set_mobile(mobile);
    f.start();
    for (const char* name : kScreens)
      if (f.world().find_screen(name) == nullptr) f.world().add_screen({name, {}});
    f.frames(1);  // past the start screen
    f.world().start_screen(screen);
    // The screen keeps its name but not its own entities, so that a test's widgets are the
    // only ones on it.
    f.world().each_entity([](Entity& e) {
      if (!e.persistent) e.destroy();
    });
    f.world().view.x = f.world().view.y = 0;  // where a screen's controller may have moved it
  }

  World& world() { return f.world(); }
  GlobalState& state() { return f.state(); }
  HeadlessPlatform& platform() { return *f.platform; }
  Game& game() { return *f.game; }
  const std::string& screen() { return world().screen(); }

  // Frames, logging the sounds each one starts.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      f.frames(1);
      for (const VoiceInfo& v : game().mixer().voices())
        if (v.sound != nullptr && heard_.insert(v.handle.id).second)
          sounds.push_back(v.sound->name);
    }
  }
  int heard(std::string_view name) const {
    int n = 0;
    for (const std::string& s : sounds) n += s == name;
    return n;
  }

  // Pointer 0, in view pixels.
  void touch_down(double x, double y) {
    platform().touch_down(0, x, y);
    frames(1);
  }
  void touch_move(double x, double y) {
    platform().touch_move(0, x, y);
    frames(1);
  }
  void touch_up() {
    platform().touch_up(0);
    frames(1);
  }
  void tap(double x, double y) {
    touch_down(x, y);
    touch_up();
  }
  void key(Key k) {
    platform().tap(k);
    frames(2);
  }

  GameFixture f;
  std::vector<std::string> sounds;

 private:
  std::set<std::uint32_t> heard_;
};

}  // namespace glacimo::test
