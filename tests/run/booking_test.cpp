// The end of a run through the frame loop: the body and the death count, the booking into the
// lifetime totals and the records, the objectives, the depth markers of the next run, and the
// closing transition with its colours, its skull-shaped window and the screen it leads to.
#include "objectives/objective.hpp"
#include "persistence/stats_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "run/gameover.hpp"
#include "run/milestone.hpp"
#include "run/run_fixture.hpp"
#include "run/skull.hpp"
#include "world/bodies.hpp"

namespace glacimo {

// An objective that counts the run's points toward a target of 50.
class objTestPointsObjective : public objObjective {
  GLACIMO_KIND(objTestPointsObjective, objObjective)
 public:
  void on_create() override {
    objObjective::on_create();
    progress_max = 50;
    singlegame = false;
  }
  void updateProgress() override {
    progress_target += find_level(*this)->points;
    objObjective::updateProgress();
  }
};

namespace {

using test::RunFixture;

// Ends the run in view, as a hit would.
void end_in_view(RunFixture& run) {
  objPlayer* p = run.penguin();
  ASSERT_NE(p, nullptr);
  p->destroy();
}

TEST(Death, InViewItLeavesATumblingBodyCountsTheDeathAndStopsTheMusic) {
  RunFixture run(1);
  run.frames(30);
  objPlayer& p = *run.penguin();
  p.hspeed = -1;
  const VoiceHandle wind = p.wind;
  end_in_view(run);
  EXPECT_EQ(run.level().deaths, 1);
  EXPECT_FALSE(run.world().first<objPlayer>());
  objDeadEntity* body = run.world().first<objDeadEntity>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->hspeed, -1.5);  // the way it was going
  EXPECT_EQ(body->vspeed, -2.5);
  EXPECT_FALSE(run.f.game->mixer().playing(wind));
  EXPECT_EQ(run.world().count<objGameover>(), 1);
  EXPECT_EQ(run.world().count<objSkull>(), 1);
  // It tumbles away below the view.
  ASSERT_GT(run.until([&] { return run.world().first<objDeadEntity>() == nullptr; }, 400), 0);
}

TEST(Booking, TheRunGoesIntoTheTotalsAndTheRecords) {
  TempFolder folder;
  RunFixture run(
      2,
      [](GlobalState& s) {
        s.best[2] = 10;
        s.bestscore = 100;
        s.currency = 7;
      },
      7, folder.path());
  run.frames(10);
  objLevel& l = run.level();
  l.distance = 120;
  l.points = 20;
  l.coins = 5;
  l.kills = 3;
  end_in_view(run);
  const GlobalState& s = run.state();
  EXPECT_EQ(s.currency, 12);
  EXPECT_EQ(s.coinsadd, 5);
  EXPECT_EQ(s.best[2], 20);
  EXPECT_TRUE(s.newbestscore);  // the episode's best, though not the best of all
  EXPECT_EQ(s.bestscore, 100);
  EXPECT_EQ(s.bestdistance, 120);
  EXPECT_EQ(s.lastdistance, 120);
  EXPECT_EQ(s.lastscore, 20);
  EXPECT_EQ(s.totalgames, 1);
  EXPECT_EQ(s.gamesthissession, 1);
  EXPECT_EQ(s.totalkills, 3);
  EXPECT_EQ(s.totaldeaths, 1);
  EXPECT_TRUE(s.played1_2);
  EXPECT_EQ(s.gameswithoutshop, 1);  // nothing was ever spent
  // Nothing was met that would have set them earlier: they take the final depth.
  EXPECT_EQ(l.killdistance, 120);
  EXPECT_EQ(l.distancewithoutcoin, 120);
  EXPECT_EQ(l.distancewithoutkill, 120);

  GlobalState stored;
  default_stats(stored);
  stored.lvl = 2;
  load_stats(stored, run.f.storage(), 6);
  EXPECT_EQ(stored.totalgames, 1);
  EXPECT_EQ(stored.bestdistance, 120);
  EXPECT_EQ(stored.gems, 12);  // the castle's balance
  EXPECT_EQ(stored.best[2], 20);
}

TEST(Booking, PlayTimeCountsOnlyOnceTheFirstPointIsScored) {
  RunFixture still(1);
  still.frames(200);  // a little over three seconds, still above the first row
  ASSERT_EQ(still.level().points, 0);
  end_in_view(still);
  EXPECT_EQ(still.level().time, 0);
  EXPECT_EQ(still.state().totaltime, 0);

  RunFixture scoring(2);
  scoring.frames(10);
  scoring.level().points = 1;
  scoring.frames(3 * 60);
  end_in_view(scoring);
  EXPECT_EQ(scoring.level().time, 3);
  EXPECT_EQ(scoring.state().totaltime, 3);
}

TEST(Booking, TheDepthsOfEarlierRunsMarkTheNextRun) {
  struct Case {
    double best, last;
    std::vector<std::pair<std::string, double>> markers;  // text, metres
  };
  const Case cases[] = {
      {0, 0, {}},
      {120, 120, {{"best distance", 120}}},
      {120, 80, {{"best distance", 120}, {"last go", 80}}},
  };
  for (const Case& c : cases) {
    RunFixture run(1, [&](GlobalState& s) {
      s.bestdistance = c.best;
      s.lastdistance = c.last;
    });
    std::vector<std::pair<std::string, double>> seen;
    run.world().each<objMilestone>([&](objMilestone& m) {
      seen.push_back({m.text, (m.y - run.level().start_y) / 16});
      EXPECT_EQ(m.x, 0);
    });
    EXPECT_EQ(seen, c.markers) << c.best << " " << c.last;
  }
  // And the booking gives the next run those values: 120 m, then a shorter 80 m.
  TempFolder folder;
  {
    RunFixture first(1, {}, 7, folder.path());
    first.frames(5);
    first.level().distance = 120;
    end_in_view(first);
    EXPECT_EQ(first.state().bestdistance, 120);
    EXPECT_EQ(first.state().lastdistance, 120);
  }
  RunFixture second(1, {}, 8, folder.path());
  second.frames(5);
  second.level().distance = 80;
  end_in_view(second);
  EXPECT_EQ(second.state().bestdistance, 120);
  EXPECT_EQ(second.state().lastdistance, 80);
}

TEST(Booking, ObjectivesFoldInTheRunAndTheCompleteOnesRemind) {
  RunFixture run(1);
  World& w = run.world();
  auto& counting = w.create<objTestPointsObjective>();
  auto& done = w.create<objTestPointsObjective>();
  done.complete = true;
  done.progress_target = 50;
  counting.progress_target = 45;
  run.state().objective[0] = counting.handle();
  run.state().objective[1] = done.handle();
  run.frames(5);
  run.level().points = 8;
  end_in_view(run);
  EXPECT_EQ(counting.progress_target, 50);  // held at the target
  EXPECT_EQ(done.progress_target, 50);
  EXPECT_EQ(run.state().gameswithoutobjective, 1);
  // Only two slots are filled: the objectives record is not written.
  EXPECT_FALSE(run.f.storage().exists("obj.vkd"));
}

TEST(Booking, EndingTheGameDuringARunBooksItOnceAndAfterTheRunNotAgain) {
  RunFixture during(1);
  during.frames(20);
  during.world().end_game();
  EXPECT_EQ(during.state().totalgames, 1);

  // Paused by the back key, then the window closes: the run is booked, objectives and all, and
  // its records are on disk.
  TempFolder folder;
  RunFixture paused(1, {}, 7, folder.path());
  auto& counting = paused.world().create<objTestPointsObjective>();
  paused.state().objective[0] = counting.handle();
  paused.frames(20);
  paused.level().points = 6;
  paused.platform().press(Key::Back);
  paused.frames(1);
  paused.platform().release(Key::Back);
  ASSERT_TRUE(paused.state().paused);
  ASSERT_TRUE(paused.level().suspended());
  paused.world().end_game();
  EXPECT_EQ(paused.state().totalgames, 1);
  EXPECT_EQ(counting.progress_target, 6);
  GlobalState stored;
  default_stats(stored);
  load_stats(stored, paused.f.storage(), 6);
  EXPECT_EQ(stored.totalgames, 1);
  EXPECT_EQ(stored.lastscore, 6);

  RunFixture after(1);
  after.frames(20);
  end_in_view(after);
  after.frames(30);  // the transition runs
  after.world().end_game();
  EXPECT_EQ(after.state().totalgames, 1);
}

TEST(Transition, CoversTheViewInTheEpisodesColourAndLeadsOn) {
  struct Case {
    int lvl;
    Color colour;
    std::function<void(RunFixture&)> setup;
    const char* next;
  };
  const Case cases[] = {
      {1, kInk, [](RunFixture&) {}, "menu"},
      {4, kBlack, [](RunFixture&) {}, "menu"},
      // A best beaten and an unlock pending go to the screens that show them.
      {1, kInk, [](RunFixture& r) { r.state().newbestscore = true; }, "newtopscore"},
      {3, kInk,
       [](RunFixture& r) {
         r.level().points = 5;  // beats the best of 0
         r.state().newlevel = true;
       },
       "newtopscore"},
      {2, kInk, [](RunFixture& r) { r.state().newlevel = true; }, "levelselect"},
  };
  for (const Case& c : cases) {
    RunFixture run(c.lvl);
    run.frames(10);
    c.setup(run);
    // The episodes' drifting mist and snow are drawn over everything, the cover too.
    for (auto& layer : run.world().backdrop.layers)
      if (layer.foreground) layer.visible = false;
    end_in_view(run);
    const int frames = run.f.until_screen(c.next, 600);
    EXPECT_GT(frames, 150) << c.lvl;  // it rests at three times its size for over a second
    const Image& last = run.platform().last_frame();  // the run's last picture
    for (auto [x, y] : {std::pair{0, 0}, {40, 100}, {179, 319}})
      EXPECT_EQ(last.at(x, y), opaque(c.colour)) << c.lvl << " at " << x << "," << y;
    EXPECT_EQ(run.world().screen(), c.next);
  }
}

TEST(Transition, TheSkullIsAWindowThatClosesInOnTheDeath) {
  RunFixture run(1);
  run.frames(10);
  for (auto& layer : run.world().backdrop.layers) layer.visible = false;
  end_in_view(run);
  // Nothing but the empty sky behind the skull, so every uncovered pixel is the sky.
  run.world().each<objEntity>([](objEntity& e) { e.visible = false; });
  const Image& frame = run.platform().last_frame();
  auto seen = [&](int x, int y) { return frame.at(x, y); };

  // Its first frame, at forty times its size: the whole view shows through the opening, out
  // to the view's corners.
  run.frames(1);
  for (auto [x, y] : {std::pair{90, 160}, {0, 0}, {179, 0}, {0, 319}, {179, 319}, {90, 319}})
    EXPECT_EQ(seen(x, y), opaque(kSky)) << "first frame at " << x << "," << y;

  // At rest at three times its size, a 96-pixel square round the middle, before the white
  // comes up under it: the view shows through the skull's bone only.
  run.frames(99);
  struct Spot {
    int x, y;
    bool open;
    const char* what;
  };
  const Spot spots[] = {
      {90, 160, true, "between the eyes"},
      {90, 130, true, "the cranium"},
      {70, 158, false, "the left eye"},
      {109, 158, false, "the right eye"},
      {90, 167, true, "above the nose"},
      {90, 176, false, "the nose"},
      {45, 115, false, "the window's corner"},
      {134, 204, false, "the window's other corner"},
      {0, 0, false, "the view's corner"},
      {179, 319, false, "the view's other corner"},
      {90, 204, false, "below the jaw, inside the window"},
  };
  for (const Spot& s : spots)
    EXPECT_EQ(seen(s.x, s.y), s.open ? opaque(kSky) : opaque(kInk)) << s.what;
}

}  // namespace
}  // namespace glacimo
