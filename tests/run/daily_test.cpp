// The daily shaft through the frame loop: the day's shaft the same for everyone and another the
// next day, its bests of the day and a new day starting afresh, the ghost following the day's
// best attempt at the same places and hidden when the player turned it off, damaged files set
// aside without harm, the DAILY button, and the share text naming the day and the episode.
#include "run/daily.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frame/control.hpp"
#include "persistence/stats_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "run/level.hpp"
#include "screens/levelselect.hpp"
#include "screens/sharing.hpp"
#include "support/game_fixture.hpp"
#include "world/penguin/player.hpp"

namespace glacimo {
namespace {

using test::GameFixture;

constexpr std::int64_t kDay = 20811;  // 2026-12-24

constexpr const char* kSteering =
    "20 press right; 70 release right; 90 press left; 95 tap space; 160 release left;"
    "200 press right; 230 tap space; 400 release right; 420 press left; 600 release left";

// The game on a platform whose calendar shows `day`, in the run screen of a daily run of the
// episode (or of the plan given).
struct Daily {
  Daily(int lvl, std::int64_t day, const std::string& folder = "", std::uint64_t clock_seed = 7,
        std::optional<RunPlan> plan = std::nullopt)
      : f(folder) {
    f.platform->set_clock_seed(clock_seed);
    f.platform->set_utc_day(day);
    f.start();
    f.frames(1);
    f.state().lvl = lvl;
    f.world().first<objControl>()->loadEpisode();
    f.state().groundpound = f.state().penguinsmash = 1;
    f.game->next_run = plan ? *plan : RunPlan{RunKind::Daily, daily_start(day, lvl)};
    f.world().start_screen("level");
  }
  objPlayer* penguin() { return f.world().first<objPlayer>(); }
  objLevel& level() { return *f.world().first_alive<objLevel>(); }
  objDailyRun* daily() { return f.world().first<objDailyRun>(); }
  // Ends the run as a hit would, having reached that depth and score.
  void end(double depth, double score) {
    level().distance = depth;
    level().points = score;
    ASSERT_NE(penguin(), nullptr);
    penguin()->destroy();
  }
  std::string file(std::string_view name) { return f.storage().read(name).value_or(""); }
  GameFixture f;
};

// The run's state after the steering script, as one number.
std::uint64_t digest(Daily& d, int frames) {
  EXPECT_EQ(d.f.platform->schedule_script(kSteering), "");
  d.f.frames(frames);
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ULL;
  };
  mix(d.f.world().view.top());
  d.f.world().each_entity([&](Entity& e) {
    if (e.is<objDailyRun>()) return;  // the ghost's own place is not the shaft's
    mix(e.kind().id);
    mix(e.x);
    mix(e.y);
    mix(e.hspeed);
    mix(e.vspeed);
  });
  return h;
}

TEST(DailySeed, FixedForGoodAndOnePerDayAndEpisode) {
  // The documented mix, worked out by hand once: a change here changes every player's shafts.
  EXPECT_EQ(daily_seed(kDay, 1), 0xc72bdb13e58c929bULL);
  EXPECT_EQ(daily_seed(kDay, 4), 0x115cfb65feca0f51ULL);
  EXPECT_EQ(daily_seed(0, 1), 0x25baef71896679bdULL);
  const Random::State start{0x9e26a4c35238e56fULL, 0xf4dc4ec0e2b6b618ULL, 0x4508e426f7ac8b2cULL,
                            0xe306347fbf7aa8dcULL};
  EXPECT_EQ(daily_start(kDay, 2), start);
  EXPECT_NE(daily_start(kDay, 1), daily_start(kDay + 1, 1));
  EXPECT_NE(daily_start(kDay, 1), daily_start(kDay, 2));
}

TEST(DailyShaft, OneDayTheSameShaftWhateverTheClockAndTheNextDayAnother) {
  for (int lvl : {1, 3}) {
    Daily first(lvl, kDay, "", 11), again(lvl, kDay, "", 12), next_day(lvl, kDay + 1, "", 11);
    EXPECT_EQ(first.f.game->run_kind, RunKind::Daily);
    ASSERT_NE(first.daily(), nullptr);
    EXPECT_EQ(first.daily()->day, kDay);
    ASSERT_NE(next_day.daily(), nullptr);
    EXPECT_EQ(next_day.daily()->day, kDay + 1);
    const std::uint64_t shaft = digest(first, 900);
    EXPECT_EQ(digest(again, 900), shaft) << lvl;
    EXPECT_NE(digest(next_day, 900), shaft) << lvl;
  }
}

TEST(DailyShaft, APlainRunHasNoDailyAndBooksNoBests) {
  Daily plain(1, kDay, "", 7, RunPlan{});
  EXPECT_EQ(plain.daily(), nullptr);
  plain.f.frames(30);
  plain.end(10, 40);
  EXPECT_FALSE(plain.f.storage().exists(kDailyFile));
  EXPECT_FALSE(plain.f.storage().exists(ghost_file_name(1)));
}

TEST(DailyBests, TheDaysBestDepthAndScoreAndANewDayStartsAfresh) {
  TempFolder folder;
  auto play = [&](int lvl, std::int64_t day, double depth, double score) {
    Daily d(lvl, day, folder.path());
    d.f.frames(20);
    const double games = d.f.state().totalgames;
    d.end(depth, score);
    EXPECT_EQ(d.f.state().totalgames, games + 1) << "a daily run counts as any run";
    return d.file(kDailyFile);
  };
  play(1, kDay, 30, 120);
  play(1, kDay, 50, 80);  // deeper, a lower score: each best is kept
  const std::string kept = play(2, kDay, 5, 9);
  EXPECT_EQ(kept,
            "glacimo daily 1\nday 20811\nepisode 1 depth 50 score 120\n"
            "episode 2 depth 5 score 9\n");
  std::string why;
  EXPECT_TRUE(daily_file_is_valid(kept, &why)) << why;
  // The next day: yesterday's bests are not today's, and the file holds today's alone.
  Daily next(1, kDay + 1, folder.path());
  EXPECT_FALSE(todays_daily_bests(*next.f.game).of(1).played);
  next.f.frames(20);
  next.end(4, 7);
  EXPECT_EQ(next.file(kDailyFile), "glacimo daily 1\nday 20812\nepisode 1 depth 4 score 7\n");
}

// The penguin's place after each frame of a daily run steered by the script, then the run ended
// with that score.
std::vector<std::pair<int, int>> record_attempt(const std::string& folder, double score,
                                                int frames = 700) {
  Daily d(1, kDay, folder);
  EXPECT_EQ(d.f.platform->schedule_script(kSteering), "");
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < frames && d.penguin() != nullptr; ++i) {
    d.f.frames(1);
    if (const objPlayer* p = d.penguin())
      places.emplace_back(int(std::lround(p->x)), int(std::lround(p->y)));
  }
  if (d.penguin() != nullptr) d.end(d.level().distance, score);
  return places;
}

TEST(Ghost, TheDaysBestAttemptIsFollowedFrameByFrameAtTheSamePlaces) {
  TempFolder folder;
  const std::vector<std::pair<int, int>> best = record_attempt(folder.path(), 500);
  ASSERT_GT(best.size(), 300u);
  bool crossed_an_edge = false;
  for (size_t i = 1; i < best.size(); ++i)
    crossed_an_edge |= std::abs(best[i].first - best[i - 1].first) > 100;
  EXPECT_TRUE(crossed_an_edge) << "the path should hold a leap across a side edge";
  const std::string ghost = Daily(1, kDay, folder.path()).file(ghost_file_name(1));
  // A worse attempt leaves the best one's path as the ghost.
  record_attempt(folder.path(), 10, 200);
  Daily replay(1, kDay, folder.path());
  EXPECT_EQ(replay.file(ghost_file_name(1)), ghost);
  ASSERT_NE(replay.daily(), nullptr);
  ASSERT_TRUE(replay.daily()->has_ghost());
  // This time the penguin stands still (until the view carries it off); the ghost goes where
  // the best attempt went.
  size_t compared = 0;
  int apart = 0;
  for (; compared < best.size(); ++compared) {
    replay.f.frames(1);
    const objDailyRun* daily = replay.daily();
    const objPlayer* p = replay.penguin();
    if (daily == nullptr || p == nullptr) break;
    int x = 0, y = 0;
    ASSERT_TRUE(daily->ghost_at(x, y)) << compared;
    ASSERT_EQ(std::pair(x, y), best[compared]) << "frame " << compared + 1;
    if (std::abs(p->x - x) > 8) ++apart;
  }
  EXPECT_GT(compared, 200u);
  EXPECT_GT(apart, 100);
}

TEST(Ghost, ItLeavesWhereItsAttemptEnded) {
  TempFolder folder;
  const size_t frames = record_attempt(folder.path(), 500, 60).size();
  ASSERT_EQ(frames, 60u);
  Daily replay(1, kDay, folder.path());
  int x = 0, y = 0;
  // Its path ends at the last frame the attempt began with its penguin in the shaft.
  replay.f.frames(int(frames) - 1);
  EXPECT_TRUE(replay.daily()->ghost_at(x, y));
  replay.f.frames(1);
  EXPECT_FALSE(replay.daily()->ghost_at(x, y));
}

TEST(Ghost, AGhostChangesNothingInTheRunAndAnotherDaysGhostIsIgnored) {
  TempFolder folder;
  record_attempt(folder.path(), 500);
  std::uint64_t with_ghost = 0;
  {
    Daily d(1, kDay, folder.path());
    ASSERT_TRUE(d.daily()->has_ghost());
    with_ghost = digest(d, 600);
  }
  const std::string ghost = Daily(1, kDay, folder.path()).file(ghost_file_name(1));
  {
    Daily d(1, kDay, folder.path());
    ASSERT_TRUE(d.f.storage().remove(ghost_file_name(1)));
    Daily without(1, kDay, folder.path());
    ASSERT_FALSE(without.daily()->has_ghost());
    EXPECT_EQ(digest(without, 600), with_ghost);
    ASSERT_TRUE(without.f.storage().write(ghost_file_name(1), ghost));
  }
  Daily next_day(1, kDay + 1, folder.path());
  EXPECT_FALSE(next_day.daily()->has_ghost());
  EXPECT_TRUE(next_day.f.storage().exists(ghost_file_name(1))) << "ignored, not set aside";
  EXPECT_TRUE(next_day.f.state().notices.empty());
}

// The pixels of the frame drawn after `frames` frames of a daily run over the stored ghost.
Image frame_with_ghost(const std::string& folder, bool shown, int frames, int* gx, int* gy) {
  Daily d(1, kDay, folder);
  d.f.game->options.ghost = shown;
  d.f.frames(frames);
  d.daily()->ghost_at(*gx, *gy);
  *gx -= int(d.f.world().view.left());
  *gy -= int(d.f.world().view.top());
  return d.f.platform->last_frame();
}

TEST(Ghost, DrawnFaintlyWhereItIsAndHiddenWhenTurnedOff) {
  TempFolder folder;
  record_attempt(folder.path(), 500);
  int gx = 0, gy = 0;
  const int at = 120;  // the best attempt ran off to the right; this penguin stands
  const Image shown = frame_with_ghost(folder.path(), true, at, &gx, &gy);
  const Image hidden = frame_with_ghost(folder.path(), false, at, &gx, &gy);
  const Image again = frame_with_ghost(folder.path(), false, at, &gx, &gy);
  int differ = 0, far_off = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      EXPECT_EQ(hidden.at(x, y), again.at(x, y));
      if (shown.at(x, y) == hidden.at(x, y)) continue;
      ++differ;
      if (std::abs(x - gx) > 10 || y > gy + 1 || y < gy - 18) ++far_off;
    }
  EXPECT_GT(differ, 40) << "the ghost's picture at " << gx << "," << gy;
  EXPECT_EQ(far_off, 0) << "nothing but the ghost changes";
  // Faint: no pixel of it is the penguin's own opaque colour laid over the backdrop.
  const Pixel under = hidden.at(gx, gy - 6), over = shown.at(gx, gy - 6);
  EXPECT_LT(std::abs(int(over.b) - int(under.b)) + std::abs(int(over.r) - int(under.r)), 200);
}

TEST(GhostPath, LeapsLongRunsAndAFullRecorderRoundTrip) {
  struct Frame {
    int x, y;
    std::uint8_t look;
  };
  std::vector<Frame> path;
  for (int i = 0; i < 600; ++i) path.push_back({90, 100 + 2 * i, 0x12});  // one long stretch
  path.push_back({-200, 700, 0x40});                                      // a long leap
  path.push_back({170, 100, 0x2f});                                       // and back
  for (int i = 0; i < 30; ++i) path.push_back({170 - 3 * i, 100 + 2 * i, std::uint8_t(i % 4)});
  GhostRecorder rec;
  rec.begin(90, 100, int(path.size()));
  for (const Frame& f : path) rec.add(f.x, f.y, f.look);
  EXPECT_FALSE(rec.full());
  EXPECT_LT(rec.runs().size(), 80u) << "run-length coded";
  GhostTrack track;
  track.day = kDay;
  track.start_x = rec.start_x();
  track.start_y = rec.start_y();
  track.runs = rec.runs();
  std::string why;
  const std::optional<GhostTrack> back = parse_ghost(ghost_text(track), &why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(back->frame_count(), int(path.size()));
  GhostCursor cursor(&*back);
  for (size_t i = 0; i < path.size(); ++i) {
    int x = 0, y = 0;
    std::uint8_t look = 0;
    ASSERT_TRUE(cursor.next(x, y, look)) << i;
    ASSERT_EQ(x, path[i].x) << i;
    ASSERT_EQ(y, path[i].y) << i;
    ASSERT_EQ(look, path[i].look) << i;
  }
  int x, y;
  std::uint8_t look;
  EXPECT_FALSE(cursor.next(x, y, look));

  // Room for a few frames only: the path stops there, and what it holds stays right.
  GhostRecorder small;
  small.begin(0, 0, 2);
  const size_t room = small.runs().capacity();
  for (int i = 0; i < 100; ++i) small.add(i * 7 % 50, i * 200, 0);
  EXPECT_TRUE(small.full());
  EXPECT_EQ(small.runs().capacity(), room) << "recording never allocates";
}

TEST(DamagedFiles, SetAsideWithTheirContentsAndTheDailyGoesOn) {
  struct Case {
    std::string_view name;
    std::string contents;
  };
  const std::string good_ghost_head =
      "glacimo ghost 1\nday 20811\nepisode 1\nscore 5\ndepth 1\nstart 90 160\n";
  const Case cases[] = {
      {kDailyFile, ""},
      {kDailyFile, "not a daily file"},
      {kDailyFile, "glacimo daily 1\nday soon\n"},
      {kDailyFile, "glacimo daily 1\nday 20811\nepisode 5 depth 1 score 2\n"},
      {kDailyFile, "glacimo daily 1\nday 20811\nepisode 1 depth -1 score 2\n"},
      {kDailyFile,
       "glacimo daily 1\nday 20811\nepisode 1 depth 1 score 2\nepisode 1 depth 1 score 2\n"},
      {"ghost1.txt", "glacimo ghost 1\nday 20811\n"},
      {"ghost1.txt", good_ghost_head + "frames 1\npath !!!!\n"},
      {"ghost1.txt", good_ghost_head + "frames 2\npath AAAAAQ==\n"},  // says 2, holds 1
      {"ghost1.txt", good_ghost_head + "frames 1\npath AADwAQ==\n"},  // a pose it has not
      {"ghost1.txt", std::string(3 * 1024 * 1024, 'x')},
  };
  for (const Case& c : cases) {
    std::string why;
    if (c.contents.size() < 4096) {
      const bool valid = c.name == kDailyFile ? daily_file_is_valid(c.contents, &why)
                                              : ghost_file_is_valid(c.contents, &why);
      EXPECT_FALSE(valid) << c.contents;
      EXPECT_FALSE(why.empty()) << c.contents;
    }
    TempFolder folder;
    {
      FolderStorage storage(folder.path());
      ASSERT_TRUE(storage.write(c.name, c.contents));
    }
    Daily d(1, kDay, folder.path());
    d.f.frames(20);
    d.end(12, 34);
    const std::string label = c.contents.substr(0, 80);
    EXPECT_TRUE(d.file(std::string(c.name) + ".bad") == c.contents) << label;
    EXPECT_EQ(d.f.state().notices.size(), 1u) << label;
    // The run was booked into fresh files all the same.
    EXPECT_TRUE(daily_file_is_valid(d.file(kDailyFile), &why)) << why;
    EXPECT_TRUE(ghost_file_is_valid(d.file(ghost_file_name(1)), &why)) << why;
  }
}

TEST(CalendarDate, DaysFrom1970AsTheirDates) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01"},     {59, "1970-03-01"},    {11016, "2000-02-29"},
      {20811, "2026-12-24"}, {20819, "2027-01-01"}, {-1, "1969-12-31"},
  };
  for (auto [day, date] : cases) EXPECT_EQ(calendar_date(day), date) << day;
}

// The episode selection of a player who has played before, slid into place.
struct Selection {
  explicit Selection(std::int64_t day = kDay) {
    f.platform->set_utc_day(day);
    GlobalState s;
    default_stats(s);
    s.played1_3 = true;
    s.totalgames = 3;
    Random r;
    save_stats(s, f.storage(), r);
    f.start();
    f.frames(1);
    f.state().lvl = 1;
    f.world().goto_screen("levelselect");
    f.frames(50);
  }
  objDailyButton& daily() { return *f.world().first<objDailyButton>(); }
  void touch(double x, double y) {
    f.platform->touch_tap(0, x, y);
    f.frames(3);
  }
  GameFixture f;
};
constexpr double kDailyX = 130, kDailyY = 290, kRowY = 256;

TEST(DailyButton, ATouchPlaysTheChosenEpisodesShaftOfTheDayButNotALockedOnes) {
  Selection sel;
  EXPECT_TRUE(sel.daily().enabled);
  sel.touch(36 * 2, kRowY);  // the castle, locked
  EXPECT_EQ(sel.f.state().lvl, 2);
  EXPECT_FALSE(sel.daily().enabled);
  sel.touch(kDailyX, kDailyY);
  EXPECT_EQ(sel.f.world().screen(), "levelselect");
  sel.touch(36, kRowY);
  sel.touch(kDailyX, kDailyY);
  EXPECT_EQ(sel.f.world().screen(), "level");
  EXPECT_EQ(sel.f.game->run_kind, RunKind::Daily);
  EXPECT_EQ(sel.f.game->run_start, daily_start(kDay, 1));
}

TEST(DailyButton, TheKeysReachItBesideGoAndItShowsTheDaysBests) {
  TempFolder folder;
  {
    Daily d(1, kDay, folder.path());
    d.f.frames(20);
    d.end(42, 321);
  }
  // The selection on the save folder of that run.
  GameFixture f(folder.path());
  f.platform->set_utc_day(kDay);
  f.start();
  f.frames(1);
  f.state().lvl = 1;
  f.state().totalgames = 3;
  f.world().goto_screen("levelselect");
  f.frames(50);
  objDailyButton& daily = *f.world().first<objDailyButton>();
  EXPECT_EQ(daily.bests_text(), "42m 321");
  // Enter on the highlighted episode moves on to GO!, right to DAILY, Enter starts it.
  for (Key k : {Key::Enter, Key::Right}) {
    f.platform->tap(k);
    f.frames(3);
  }
  EXPECT_TRUE(daily.highlighted());
  f.platform->tap(Key::Enter);
  f.frames(3);
  EXPECT_EQ(f.world().screen(), "level");
  EXPECT_EQ(f.game->run_kind, RunKind::Daily);
  // Another day shows no bests: the day's are gone.
  Selection next_day(kDay + 1);
  EXPECT_EQ(next_day.daily().bests_text(), "");
}

TEST(DailyShare, TheTextNamesTheDayAndTheEpisode) {
  Game game(nullptr, nullptr);
  game.state.lastscore = 120;
  game.state.lastdistance = 33;
  const std::pair<int, const char*> cases[] = {
      {1,
       "Daily shaft 2026-12-24, The First Episode: I scored 120 and fell 33m in #Glacimo! "
       "Same shaft for everyone today!"},
      {2,
       "Daily shaft 2026-12-24, Castle: I scored 120 and fell 33m in #Glacimo Castle Level! "
       "Same shaft for everyone today!"},
  };
  for (auto [lvl, text] : cases) {
    game.state.lvl = lvl;
    const ShareTexts t = daily_score_texts(game, kDay);
    EXPECT_EQ(t.text, text);
    EXPECT_NE(t.title.find("120 in the daily shaft of 2026-12-24"), std::string::npos) << t.title;
  }
  // Through the share icon after a daily run, and a plain run's text after a plain one.
  for (bool daily : {true, false}) {
    Daily d(2, kDay, "", 7, daily ? std::nullopt : std::optional<RunPlan>(RunPlan{}));
    d.f.frames(20);
    d.end(3, 4);
    share_score(*d.f.game);
    ASSERT_TRUE(d.f.platform->last_share().has_value());
    const std::string& title = d.f.platform->last_share()->title;
    EXPECT_EQ(title.find("2026-12-24") != std::string::npos, daily) << title;
  }
}

}  // namespace
}  // namespace glacimo
