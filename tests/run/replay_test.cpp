// Replays through the frame loop: a run the bot plays is kept as the episode's replay, WATCH on
// the statistics plays it back to the same depth, score and kills (in every episode, with and
// without upgrades, and with upgrades bought in between), and watching changes neither the
// files nor the global state; a damaged replay is set aside, one of another version is refused
// with a message; and the tape's run-length code reads back exactly.
#include "run/replay.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "bot.hpp"
#include "frame/control.hpp"
#include "persistence/memory_storage.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/settings_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "run/level.hpp"
#include "screens/statistics.hpp"
#include "support/game_fixture.hpp"
#include "world/penguin/player.hpp"

namespace glacimo::test {
namespace {

constexpr int kMinute = 60 * kFramesPerSecond;
constexpr int kMostRunFrames = 3 * kMinute;

// A game on a save folder with the episode loaded, one step past the start screen.
struct Session {
  Session(const std::string& folder, int lvl, std::uint64_t seed) : f(folder) {
    f.platform->set_clock_seed(seed);
    f.start();
    f.frames(1);
    f.state().lvl = lvl;
    f.world().first<objControl>()->loadEpisode();
  }
  World& w() { return f.world(); }
  ReplayDeck& deck() { return *f.game->replay_deck; }

  // A run the bot plays until it is booked and the screen after it has begun; a run still
  // going after a minute is quit from the pause screen, by keys as a player would.
  void play_run(std::uint64_t bot_seed) {
    w().start_screen(kRunScreenName);
    Bot bot(bot_seed);
    for (int i = 0; i < kMinute && w().screen() == kRunScreenName; ++i) {
      bot.act(w(), *f.platform);
      f.frames(1);
    }
    for (Key k : {Key::Left, Key::Right, Key::Space}) f.platform->release(k);
    if (w().screen() == kRunScreenName) {
      const auto at = [&](int n) { return std::to_string(f.platform->frame() + n); };
      EXPECT_EQ(f.platform->schedule_script(at(1) + " tap back;" + at(4) + " tap down;" + at(7) +
                                            " tap enter"),
                "");
      f.until_screen("menu", kMostRunFrames);
    }
    ASSERT_NE(w().screen(), kRunScreenName) << "the run did not end";
    for (Key k : {Key::Left, Key::Right, Key::Space}) f.platform->release(k);
  }
  void open_statistics() {
    change_room(*f.game, "statistics");
    f.frames(1);
  }
  // WATCH pressed, and the replay played until the statistics are back.
  void watch(bool fast) {
    ASSERT_NE(w().first<objWatchButton>(), nullptr) << "no WATCH";
    w().first<objWatchButton>()->activate();
    ASSERT_GT(f.until_screen(kRunScreenName, 5), 0);
    if (fast) f.platform->press(Key::Space);  // held: fast-forward
    EXPECT_GT(f.until_screen("statistics", kMostRunFrames), 0) << "the replay did not end";
    f.platform->release(Key::Space);
    f.frames(1);
  }

  static constexpr const char* kRunScreenName = "level";
  GameFixture f;
};

// The global state as the records store it (encoded with one fixed stream, so equal states give
// equal bytes), with the start-up values play reads and the game's random streams.
std::map<std::string, std::string> state_print(Game& g) {
  MemoryStorage mem;
  Random fixed(1);
  save_data(g.state, mem, fixed);
  save_stats(g.state, mem, fixed);
  save_settings(g.state, mem, fixed);
  save_objectives(g.state, mem, fixed, {});
  std::map<std::string, std::string> out;
  for (const std::string& name : mem.find("*")) out[name] = *mem.read(name);
  const GlobalState& s = g.state;
  out["start-up"] = std::to_string(s.mobile) + " " + std::to_string(s.lvl) + " " +
                    std::to_string(s.gamesthissession) + " " + std::to_string(s.newbestscore) +
                    " " + std::to_string(s.newlevel) + " " + std::to_string(s.notices.size()) +
                    " " + s.current_screen;
  for (std::uint64_t x : g.random().state()) out["random"] += std::to_string(x) + " ";
  for (std::uint64_t x : g.objective_random.state())
    out["objectives' random"] += std::to_string(x) + " ";
  return out;
}

std::map<std::string, std::string> files_of(Storage& storage) {
  std::map<std::string, std::string> out;
  for (const std::string& name : storage.find("*"))
    out[name] = name.ends_with(".png") ? std::to_string(storage.read(name)->size()) + " bytes"
                                       : storage.read(name).value_or("?");
  return out;
}

Replay stored_replay(Storage& storage, int lvl) {
  Replay r;
  const auto text = storage.read(replay_file_name(lvl));
  EXPECT_TRUE(text.has_value()) << "no replay of episode " << lvl;
  if (text) {
    EXPECT_EQ(read_replay(*text, r), ReplayRead::kPlayable);
  }
  return r;
}

enum class Upgrades { None, All, BoughtAfterwards };

TEST(Replays, ABestRunPlayedBackReachesTheSameEndAndLeavesEverythingAsItWas) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    for (Upgrades up : {Upgrades::None, Upgrades::All, Upgrades::BoughtAfterwards}) {
      SCOPED_TRACE("episode " + std::to_string(lvl) + ", upgrades " + std::to_string(int(up)));
      TempFolder folder;
      Session g(folder.path(), lvl, 40 + lvl);
      if (up == Upgrades::All) own_every_upgrade(g.f.state());
      g.f.state().totalgames = 30;  // past the first runs, so the shaft's variations play
      g.play_run(std::uint64_t(100 * lvl + int(up)));
      const Replay kept = stored_replay(g.f.storage(), lvl);
      const GlobalState& s = g.f.state();
      EXPECT_EQ(kept.result.score, s.lastscore);
      EXPECT_EQ(kept.result.depth, s.lastdistance);
      EXPECT_GT(kept.result.frames, 60u);
      if (up == Upgrades::BoughtAfterwards) {
        g.f.state().playerspeed = 3;
        g.f.state().groundpound = g.f.state().penguinsmash = 1;
        g.f.state().starduration = 5;
      }

      g.open_statistics();
      const auto files = files_of(g.f.storage());
      const auto before = state_print(*g.f.game);
      g.watch(/*fast=*/lvl % 2 == 0);
      EXPECT_EQ(g.w().screen(), "statistics");
      const ReplayDeck& d = g.deck();
      EXPECT_TRUE(d.reached_end);
      EXPECT_EQ(d.reached.depth, kept.result.depth);
      EXPECT_EQ(d.reached.score, kept.result.score);
      EXPECT_EQ(d.reached.kills, kept.result.kills);
      EXPECT_EQ(d.reached.frames, kept.result.frames);
      EXPECT_FALSE(g.w().exists<objMessageBox>()) << "the replay was said to differ";
      EXPECT_EQ(files_of(g.f.storage()), files);
      EXPECT_EQ(state_print(*g.f.game), before);
      if (up == Upgrades::BoughtAfterwards) {
        EXPECT_EQ(g.f.state().playerspeed, 3);
      }
    }
  }
}

TEST(Replays, OnlyABetterScoreReplacesTheKeptReplayAndAReplayLeftEarlyChangesNothing) {
  TempFolder folder;
  Session g(folder.path(), 1, 5);
  g.play_run(1);
  const Replay first = stored_replay(g.f.storage(), 1);
  double best = first.result.score;
  for (std::uint64_t bot = 2; bot <= 4; ++bot) {
    g.play_run(bot);
    const Replay now = stored_replay(g.f.storage(), 1);
    if (g.f.state().lastscore > best) {
      EXPECT_EQ(now.result.score, g.f.state().lastscore);
      best = now.result.score;
    } else {
      EXPECT_EQ(now.result.score, best);  // a tie or worse keeps the older
    }
  }

  // The back key leaves a replay at once, back on the statistics, and nothing changed.
  g.open_statistics();
  const auto files = files_of(g.f.storage());
  const auto before = state_print(*g.f.game);
  g.w().first<objWatchButton>()->activate();
  ASSERT_GT(g.f.until_screen("level", 5), 0);
  g.f.frames(200);
  g.f.platform->tap(Key::Back);
  EXPECT_GT(g.f.until_screen("statistics", 5), 0);
  g.f.frames(1);
  EXPECT_FALSE(g.deck().playing);
  EXPECT_FALSE(g.w().exists<objMessageBox>());
  EXPECT_EQ(files_of(g.f.storage()), files);
  EXPECT_EQ(state_print(*g.f.game), before);
}

// An import replaces the replay files behind the game's back: the next run is weighed against
// the imported replay, not against what the game knew of the old one.
TEST(Replays, AReplayBroughtInFromOutsideIsWeighedAgainstAfresh) {
  TempFolder folder;
  Session g(folder.path(), 1, 5);
  g.play_run(1);
  Replay imported = stored_replay(g.f.storage(), 1);
  imported.result.score = 1e6;
  std::string text;
  append_replay_text(imported, text);
  ASSERT_TRUE(g.f.storage().write(replay_file_name(1), text));
  forget_kept_replays(*g.f.game);
  g.play_run(2);
  EXPECT_EQ(stored_replay(g.f.storage(), 1).result.score, 1e6);
}

TEST(Replays, AReplayThatEndsOtherwiseSaysSo) {
  TempFolder folder;
  Session g(folder.path(), 3, 9);
  g.play_run(3);
  // The file claims a better end than its input reaches.
  Replay r = stored_replay(g.f.storage(), 3);
  r.result.score += 50;
  std::string text;
  append_replay_text(r, text);
  ASSERT_TRUE(g.f.storage().write(replay_file_name(3), text));
  g.open_statistics();
  g.watch(true);
  ASSERT_TRUE(g.w().exists<objMessageBox>());
  EXPECT_EQ(g.deck().reached.score + 50, r.result.score);
}

// A file that does not read as a replay is set aside with a notice, and no WATCH is offered.
TEST(Replays, ADamagedReplayIsSetAsideAndTheGameGoesOn) {
  TempFolder folder;
  std::string good;
  {
    Session g(folder.path(), 2, 3);
    g.play_run(7);
    good = *g.f.storage().read(replay_file_name(2));
  }
  std::string flipped = good;
  flipped[good.find("\nstart ") + 8] ^= 1;
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a replay", "hello\n"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"one digit changed", flipped},
      {"no check line", good.substr(0, good.rfind("check "))},
  };
  for (const auto& [what, contents] : cases) {
    SCOPED_TRACE(what);
    TempFolder f2;
    Session g(f2.path(), 2, 3);
    ASSERT_TRUE(g.f.storage().write(replay_file_name(2), contents));
    std::string why;
    EXPECT_FALSE(replay_file_is_valid(contents, &why));
    EXPECT_FALSE(why.empty());
    g.open_statistics();
    EXPECT_EQ(g.w().first<objWatchButton>(), nullptr);
    EXPECT_FALSE(g.f.storage().exists(replay_file_name(2)));
    EXPECT_EQ(g.f.storage().read("replay2.txt.bad").value_or("?"), contents);
    ASSERT_EQ(g.f.state().notices.size(), 1u);
    EXPECT_NE(g.f.state().notices[0].find("replay2.txt.bad"), std::string::npos);
  }
  EXPECT_TRUE(replay_file_is_valid(good, nullptr));
}

// A replay of another play version says why it cannot be played, and the next finished run of
// the episode takes its place whatever it scores.
TEST(Replays, AReplayOfAnotherVersionIsRefusedWithAMessageAndGivesWay) {
  TempFolder folder;
  Session g(folder.path(), 4, 11);
  g.play_run(5);
  Replay old = stored_replay(g.f.storage(), 4);
  old.version = kPlayVersion - 1;
  old.result.score = 1e6;
  std::string text;
  append_replay_text(old, text);
  ASSERT_TRUE(g.f.storage().write(replay_file_name(4), text));
  EXPECT_TRUE(replay_file_is_valid(text, nullptr));

  g.open_statistics();
  ASSERT_NE(g.w().first<objWatchButton>(), nullptr);
  g.w().first<objWatchButton>()->activate();
  g.f.frames(3);
  EXPECT_EQ(g.w().screen(), "statistics");
  ASSERT_TRUE(g.w().exists<objMessageBox>());
  EXPECT_EQ(g.w().first<objMessageBox>()->text,
            "This replay was recorded by an older version of the game and can't be played.");
  EXPECT_EQ(*g.f.storage().read(replay_file_name(4)), text);

  g.f.platform->tap(Key::Back);  // the message closes
  g.f.frames(2);
  g.play_run(6);
  const Replay now = stored_replay(g.f.storage(), 4);
  EXPECT_EQ(now.version, kPlayVersion);
  EXPECT_EQ(now.result.score, g.f.state().lastscore);
}

// --- The tape's code
// ------------------------------------------------------------------------------

TapeFrame frame_with(int keys, double tilt = 0, double touch_x = 0, bool focus = false) {
  InputState in;
  for (int k = 0; k < int(Key::Count); ++k)
    if ((keys >> k) & 1) in.held.set(size_t(k));
  in.pressed = in.held;
  in.tilt = tilt;
  in.touch[2].held = touch_x != 0;
  in.touch[2].x = touch_x;
  in.touch[2].y = 319.5;
  in.wheel = keys != 0 ? -1 : 0;
  return take_frame(in, focus);
}

std::vector<TapeFrame> frames_of(const InputTape& tape) {
  std::vector<TapeFrame> out;
  InputTape::Reader r(&tape);
  for (TapeFrame f; r.next(f);) out.push_back(f);
  return out;
}

TEST(ReplayTape, RunLengthCodeReadsBackEveryFrameExactly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<TapeFrame> frames;
    size_t runs;
  } cases[] = {
      {"no frames", {}, 0},
      {"one frame", {frame_with(0)}, 1},
      {"one long run", std::vector<TapeFrame>(500, frame_with(3)), 1},
      {"every frame differs", {frame_with(1), frame_with(2), frame_with(1), frame_with(2)}, 4},
      {"every key, tilt and touch",
       {frame_with((1 << int(Key::Count)) - 1, -0.37, 12.25, true)},
       1},
      {"signed zero and odd numbers",
       {frame_with(0, 0.0), frame_with(0, -0.0), frame_with(0, nan), frame_with(0, 1e300, 3e9)},
       4},
      {"runs and changes",
       {frame_with(4), frame_with(4), frame_with(4), frame_with(0, 0.5), frame_with(0, 0.5),
        frame_with(4)},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Replay r;
    r.tape.reserve(16);
    for (const TapeFrame& f : c.frames) r.tape.push(f);
    EXPECT_EQ(r.tape.runs().size(), c.runs);
    EXPECT_EQ(frames_of(r.tape), c.frames);
    r.result.frames = r.tape.frames();
    std::string text;
    append_replay_text(r, text);
    Replay back;
    ASSERT_EQ(read_replay(text, back), ReplayRead::kPlayable) << text;
    EXPECT_EQ(frames_of(back.tape), c.frames);
    EXPECT_EQ(back.tape.runs().size(), c.runs);
    // And into the input as the game reads it, and out again.
    for (const TapeFrame& f : c.frames) {
      InputState in;
      bool focus = false;
      put_frame(f, in, focus);
      EXPECT_EQ(take_frame(in, focus), f);
    }
  }
}

TEST(ReplayTape, ARunLongerThanItsCounterStartsAnotherAndTheReservedTapeNeverGrows) {
  InputTape tape;
  const TapeFrame f = frame_with(1);
  tape.push_run(std::numeric_limits<std::uint32_t>::max() - 1, f);
  tape.push(f);
  tape.push(f);
  ASSERT_EQ(tape.runs().size(), 2u);
  EXPECT_EQ(tape.runs()[1].count, 1u);
  EXPECT_EQ(tape.frames(), std::uint64_t(std::numeric_limits<std::uint32_t>::max()) + 1);

  InputTape reserved;
  reserved.reserve(8);
  const TapeFrame* first = nullptr;
  for (int i = 0; i < 8; ++i) {
    reserved.push(frame_with(i % 2));
    if (i == 0) first = &reserved.runs()[0].frame;
  }
  EXPECT_EQ(&reserved.runs()[0].frame, first);
  EXPECT_TRUE(reserved.full());
}

}  // namespace
}  // namespace glacimo::test
