// Forty runs of the bot in every episode with every upgrade, each a game of its own on one real
// save folder: the runs collect currency and power-ups, and what they collected is the episode's
// balance when the statistics are read back from the folder.
#include <gtest/gtest.h>

#include "bot.hpp"
#include "frame/control.hpp"
#include "persistence/stats_record.hpp"
#include "platform/headless/temp_folder.hpp"
#include "run/level.hpp"
#include "support/game_fixture.hpp"
#include "world/penguin/player.hpp"

namespace glacimo::test {
namespace {

constexpr int kRuns = 40;
constexpr int kFramesPerRun = 15 * kFramesPerSecond;

struct Collected {
  double coins = 0, powerups = 0;
};

// One game on the folder: the episode loaded from it, a run played by the bot until the penguin
// is gone or the time is up, and the game ended (which books a run still going).
Collected play_one(const std::string& folder, int lvl, std::uint64_t seed) {
  GameFixture f(folder);
  f.platform->set_clock_seed(seed);
  f.start();
  f.frames(1);
  World& w = f.world();
  f.state().lvl = lvl;
  w.first<objControl>()->loadEpisode();
  own_every_upgrade(f.state());
  w.start_screen("level");
  Bot bot(seed);
  Collected got;
  for (int i = 0; i < kFramesPerRun && w.first<objPlayer>() != nullptr; ++i) {
    bot.act(w, *f.platform);
    f.platform->poll(f.game->input());
    w.step(nullptr);
    if (const objLevel* level = w.first_alive<objLevel>()) {
      got.coins = level->coins;
      got.powerups = level->powerups;
    }
  }
  f.game->end_game();
  return got;
}

TEST(BotCurrency, FortyRunsOfEveryEpisodeBookWhatTheyCollectIntoTheEpisodesBalance) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    SCOPED_TRACE(lvl);
    TempFolder folder;
    Collected total;
    for (int i = 0; i < kRuns; ++i) {
      const Collected c = play_one(folder.path(), lvl, std::uint64_t(1000 * lvl + i));
      total.coins += c.coins;
      total.powerups += c.powerups;
    }
    EXPECT_GT(total.coins, kRuns);  // more than one a run
    EXPECT_GT(total.powerups, 0);

    GlobalState read;  // with the episodes' balance fields
    FolderStorage storage(folder.path());
    read.lvl = lvl;
    ASSERT_EQ(load_stats(read, storage, 6), LoadOutcome::kLoaded);
    EXPECT_EQ(episode_balance(read, lvl), total.coins);
    EXPECT_EQ(read.currency, total.coins);
    EXPECT_EQ(read.totalgames, kRuns);
  }
}

}  // namespace
}  // namespace glacimo::test
