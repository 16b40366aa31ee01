// The assist options through the frame loop: the ASSIST screen reached from the settings and
// worked by touch (or mouse) and keys, every change saved; the softened flashes, measured in
// drawn pixels; the warning ring round what hurts; play that stays the same frame by frame
// whatever is chosen; and the runs played slower marked in the statistics.
#include "screens/assist.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "bot.hpp"
#include "frame/control.hpp"
#include "frame/options_file.hpp"
#include "platform/headless/temp_folder.hpp"
#include "run/run_fixture.hpp"
#include "screens/statistics.hpp"
#include "world/enemy.hpp"
#include "world/flash.hpp"
#include "world/icicles.hpp"

namespace glacimo {
namespace {

constexpr double kBoxX = 90 + 48;
constexpr double kFirstRowY = 320.0 / 3 - 25;

// --- The screen ----------------------------------------------------------------------------------

struct AssistScreen : ::testing::Test {
  AssistScreen() {
    f.start();
    f.frames(1);
    change_room(*f.game, "options");
    f.frames(30);  // past the fade-in
  }
  template <typename Kind>
  Kind& only() {
    EXPECT_EQ(f.world().count<Kind>(), 1);
    return *f.world().first<Kind>();
  }
  void tap(double x, double y) {
    f.platform->touch_tap(0, x, y);
    f.frames(3);
  }
  std::string options_file() { return f.storage().read(kOptionsFile).value_or(""); }
  test::GameFixture f;
};

TEST_F(AssistScreen, ReachedFromTheSettingsItsBoxesChangeTheOptionsAndSaveThem) {
  // ASSIST heads the settings, in the row over the volumes.
  const auto& button = only<objAssistButton>();
  EXPECT_DOUBLE_EQ(button.x, 90);
  EXPECT_DOUBLE_EQ(button.y, kFirstRowY - 21);
  tap(button.x, button.y);
  ASSERT_EQ(f.world().screen(), "assist");
  f.frames(30);

  Game& g = *f.game;
  struct Row {
    objTickBox& box;
    double y;
  };
  const Row rows[] = {
      {only<objFewerFlashesTickBox>(), kFirstRowY},
      {only<objStrongOutlineTickBox>(), kFirstRowY + 21},
      {only<objGhostTickBox>(), kFirstRowY + 42},
  };
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(r.box.x, kBoxX);
    EXPECT_DOUBLE_EQ(r.box.y, r.y);
  }
  EXPECT_EQ(f.world().count<objSpeedTickBox>(), 3);
  // A tap turns a switch over and the file says so at once; a second tap turns it back.
  auto options = [&g] {
    return std::array{g.options.fewer_flashes, g.options.strong_outline, g.options.ghost};
  };
  EXPECT_EQ(options(), (std::array{false, false, true}));
  tap(kBoxX, kFirstRowY);
  tap(kBoxX, kFirstRowY + 21);
  tap(kBoxX, kFirstRowY + 42);
  EXPECT_EQ(options(), (std::array{true, true, false}));
  for (const Row& r : rows) EXPECT_EQ(r.box.enabled, r.box.y != kFirstRowY + 42);
  EXPECT_EQ(parse_options_file(options_file()).options.fewer_flashes, true);
  EXPECT_EQ(parse_options_file(options_file()).options.ghost, false);
  tap(kBoxX, kFirstRowY + 42);
  EXPECT_TRUE(g.options.ghost);
  EXPECT_TRUE(parse_options_file(options_file()).options.ghost);
  // A press that slides off a box changes nothing.
  f.platform->touch_down(0, kBoxX, kFirstRowY);
  f.frames(2);
  f.platform->touch_move(0, kBoxX, kFirstRowY + 60);
  f.platform->touch_up(0);
  f.frames(2);
  EXPECT_TRUE(g.options.fewer_flashes);

  // The speeds: exactly the chosen one is ticked, and a tap on another chooses it.
  auto ticked = [&] {
    std::vector<int> on;
    f.world().each<objSpeedTickBox>([&](objSpeedTickBox& b) {
      if (b.enabled) on.push_back(b.speed);
    });
    return on;
  };
  EXPECT_EQ(ticked(), std::vector<int>{100});
  const double speed_y = kFirstRowY + 42 + 28;  // 100 %, then 85 % and 70 % a row apart
  tap(kBoxX, speed_y + 21);
  EXPECT_EQ(ticked(), std::vector<int>{85});
  EXPECT_EQ(g.options.game_speed, 85);
  tap(kBoxX, speed_y + 21);  // the ticked one stays
  EXPECT_EQ(g.options.game_speed, 85);
  EXPECT_EQ(parse_options_file(options_file()).options.game_speed, 85);

  // The keys: from BACK, up to the last speed, and Enter chooses it.
  f.platform->tap(Key::Up);
  f.frames(3);
  f.platform->tap(Key::Enter);
  f.frames(3);
  EXPECT_EQ(g.options.game_speed, 70);
  EXPECT_EQ(parse_options_file(options_file()).options.game_speed, 70);
  f.platform->tap(Key::Up);
  f.frames(3);
  f.platform->tap(Key::Up);
  f.frames(3);
  f.platform->tap(Key::Up);
  f.frames(3);  // on the daily ghost
  f.platform->tap(Key::Enter);
  f.frames(3);
  EXPECT_FALSE(g.options.ghost);

  // The back key returns to the settings, and so does BACK.
  f.platform->tap(Key::Back);
  f.frames(3);
  EXPECT_EQ(f.world().screen(), "options");
  tap(only<objAssistButton>().x, only<objAssistButton>().y);
  ASSERT_EQ(f.world().screen(), "assist");
  f.frames(30);
  tap(90, 320 - 28);
  EXPECT_EQ(f.world().screen(), "options");
}

// --- The flashes ---------------------------------------------------------------------------------

// A game with nothing on a black screen but the flashes a test makes.
struct DarkScreen {
  DarkScreen() {
    game.world().add_screen({"dark", {}});
    game.world().start_screen("dark");
    game.world().backdrop.clear = kBlack;
  }
  // How bright the view's middle is after one frame drawn, 0..255.
  int frame() {
    game.step_world(true);
    return game.canvas().frame().at(90, 160).r;
  }
  Game game{nullptr, nullptr};
};

TEST(SoftFlashes, AFlashShowsAtAFractionOfItsStrength) {
  for (bool fewer : {false, true}) {
    SCOPED_TRACE(fewer);
    DarkScreen d;
    d.game.options.fewer_flashes = fewer;
    d.game.world().create<objFlash>();
    int brightest = 0, frames_lit = 0;
    for (int i = 0; i < 30; ++i) {
      const int b = d.frame();
      brightest = std::max(brightest, b);
      frames_lit += b > 0;
    }
    if (fewer) {
      EXPECT_GT(brightest, 0);
      EXPECT_LE(brightest, int(255 * kSoftFlashStrength) + 1);
    } else {
      EXPECT_GE(brightest, 250);
    }
    EXPECT_GE(frames_lit, 8);  // it fades out in both
  }
}

TEST(SoftFlashes, FlashesInQuickSuccessionRiseAtMostThreeTimesASecond) {
  // A flash every fourth frame for two seconds (a storm of lightning kills), several at once
  // now and then.
  for (bool fewer : {false, true}) {
    SCOPED_TRACE(fewer);
    DarkScreen d;
    d.game.options.fewer_flashes = fewer;
    int rises = 0, before = 0, brightest = 0;
    bool rising = false;
    for (int i = 0; i < 120; ++i) {
      if (i % 4 == 0) d.game.world().create<objFlash>();
      if (i % 36 == 0) d.game.world().create<objFlash>();
      const int b = d.frame();
      if (b > before && !rising) ++rises;
      rising = b > before;
      before = b;
      brightest = std::max(brightest, b);
    }
    if (fewer) {
      EXPECT_LE(rises, 6);
      EXPECT_LE(brightest, int(255 * kSoftFlashStrength) + 1);  // overlapping flashes add nothing
    } else {
      EXPECT_GE(rises, 25);
    }
  }
}

// --- Play stays the same -------------------------------------------------------------------------

// Every entity's place and the random stream on every frame of a run the bot plays, with the
// star and flashes forced in, drawn.
std::uint64_t play_digest(int lvl, const PlayerOptions& options) {
  test::RunFixture run(
      lvl, [](GlobalState& s) { own_every_upgrade(s); }, 21);
  run.game().options = options;
  Bot bot(21);
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  };
  for (int i = 0; i < 900 && run.world().first<objPlayer>() != nullptr; ++i) {
    if (i == 60) run.penguin()->invincible = 400;
    if (i % 50 == 0) run.world().create<objFlash>();
    bot.act(run.world(), run.platform());
    run.frames(1);
    run.world().each_entity([&](Entity& e) {
      for (double v : {e.x, e.y, e.hspeed, e.vspeed, e.image_index}) mix(&v, sizeof v);
      mix(&e.kind().id, sizeof e.kind().id);
    });
    const Random::State r = run.game().random().state();
    mix(r.data(), sizeof r);
  }
  return h;
}

TEST(AssistOptions, PlayIsTheSameFrameByFrameWithEveryOptionOnOrOff) {
  for (int lvl : {2, 4}) {
    SCOPED_TRACE(lvl);
    const std::uint64_t plain = play_digest(lvl, {});
    EXPECT_EQ(play_digest(lvl, {true, 70, true, false}), plain);
    EXPECT_EQ(play_digest(lvl, {true, 100, false, true}), plain);
  }
}

// --- The strong outline --------------------------------------------------------------------------

TEST(StrongOutline, OnlyWhatHurtsGetsTheWarningRing) {
  // The same frame of a run drawn with and without it: every pixel that differs is the warning
  // colour and lies just round an enemy, a hazard or an icicle.
  for (int lvl : {2, 4}) {
    SCOPED_TRACE(lvl);
    test::RunFixture run(lvl, {}, 5);
    Bot bot(5);
    Game& g = run.game();
    World& w = run.world();
    // Where a ring may be: the boxes of what hurts in the view, grown by the ring and the art
    // round them.
    std::vector<Box> hurts;
    auto note = [&](const Entity& e) {
      Box b;
      if (e.box(b) && b.bottom > w.view.top() + 8 && b.top < w.view.bottom() - 8)
        hurts.push_back(b);
    };
    for (int i = 0; i < 1200 && run.penguin() != nullptr && hurts.size() < 2; ++i) {
      bot.act(w, run.platform());
      run.frames(1);
      hurts.clear();
      w.each<objEnemy>(note);
      w.each<objIcicle>(note);
    }
    ASSERT_GE(hurts.size(), 2u);
    auto drawn = [&](bool strong) {
      g.options.strong_outline = strong;
      w.draw(g.canvas());
      return g.canvas().frame();
    };
    const Image plain = drawn(false), strong = drawn(true);
    int ring = 0, changed = 0;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x) {
        const Pixel was = plain.at(x, y), p = strong.at(x, y);
        if (was == p) continue;
        ++changed;
        // The warning colour itself, or seen through something translucent drawn over it (the
        // ice caves' frost): warmer than the plain frame there.
        if (p.r == 240 && p.g == 96 && p.b == 40) ++ring;
        EXPECT_GT(int(p.r) - int(p.b), int(was.r) - int(was.b)) << x << "," << y;
        const double wx = w.view.x + x, wy = w.view.y + y;
        const bool near = std::any_of(hurts.begin(), hurts.end(), [&](const Box& b) {
          return wx >= b.left - 12 && wx <= b.right + 12 && wy >= b.top - 12 && wy <= b.bottom + 12;
        });
        EXPECT_TRUE(near) << x << "," << y;
      }
    EXPECT_GT(changed, 20);
    EXPECT_GT(ring, 0);
  }
}

// --- The assisted runs ---------------------------------------------------------------------------

TEST(AssistedRuns, ARunPlayedSlowerIsMarkedAndShownInTheStatistics) {
  // Runs of the first episode one after another, each in a game of its own on one folder.
  struct Case {
    int speed;
    RunKind kind;
    double points;
    int assisted_runs;  // afterwards
    bool best_assisted;
  } cases[] = {
      {100, RunKind::Plain, 10, 0, false},   // a best at full speed: no mark
      {70, RunKind::Plain, 50, 1, true},     // a best played slower
      {100, RunKind::Plain, 20, 1, true},    // not a best: the mark stays
      {85, RunKind::Daily, 30, 2, true},     // a daily run counts like any other
      {70, RunKind::Replay, 90, 2, true},    // a watched replay is not the player's run
      {100, RunKind::Plain, 120, 2, false},  // a new best at full speed clears the mark
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << "% " << c.points);
    {
      test::RunFixture run(1, {}, 7, folder.path(), {c.kind, Random(5).state()});
      run.game().options.game_speed = c.speed;
      run.frames(10);
      run.level().points = c.points;
      run.game().end_game();  // books the run still going
    }
    test::GameFixture next(folder.path());
    next.start();
    next.frames(1);
    next.state().lvl = 1;
    next.world().first<objControl>()->loadEpisode();
    EXPECT_EQ(next.game->assist.assisted_runs[1], c.assisted_runs);
    EXPECT_EQ(next.game->assist.best_assisted[1], c.best_assisted);
    change_room(*next.game, "statistics");
    next.frames(1);
    const auto* stats = next.world().first<objStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->assisted_best, c.best_assisted ? "ASSISTED" : "");
    EXPECT_EQ(stats->assisted_runs,
              c.assisted_runs > 0 ? std::to_string(c.assisted_runs) + " ASSISTED" : "");
  }
}

}  // namespace
}  // namespace glacimo
