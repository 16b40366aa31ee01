// The daily shaft: one shaft a day for each episode, the same for every player that day. Its
// random stream starts from a state made of the calendar day (UTC) and the episode alone; the
// run itself is an ordinary run (currency, upgrades and objectives count as in any other). The
// day's best depth and score of each episode are kept in daily.txt, and the path of the day's
// best attempt in ghostN.txt: the daily run's controller here (objDailyRun) records the
// penguin's path every frame and shows the best attempt's path as a faint ghost penguin.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/entity.hpp"
#include "engine/random.hpp"
#include "persistence/daily_record.hpp"

namespace glacimo {

class Game;
class objLevel;

// The daily seed, fixed for good so that a day's shaft never changes between versions:
//   key  = day * 8 + lvl          (day: whole days since 1970-01-01 UTC; lvl 1..4)
//   seed = mix(key ^ 0x476C6163696D6F21)        ("Glacimo!" in ASCII)
// where mix(z) is splitmix64's finaliser: z ^= z >> 30; z *= 0xBF58476D1CE4E5B9;
// z ^= z >> 27; z *= 0x94D049BB133111EB; z ^= z >> 31. It is a bijection, so no two
// (day, episode) pairs share a seed.
std::uint64_t daily_seed(std::int64_t day, int lvl);
// The stream's start state from the seed: four outputs of splitmix64 (x += 0x9E3779B97F4A7C15;
// each output mix(x)), written out here rather than borrowed from the generator's own seeding.
Random::State daily_start(std::int64_t day, int lvl);

// The next run is today's daily shaft of the episode.
void plan_daily_run(Game& game, int lvl);
// The day of the current (or last) run when it is a daily run of the current episode: the day
// whose daily start it began from, looked for around today so that a run begun just before
// midnight still belongs to its day. Nothing for any other run, or without a platform.
std::optional<std::int64_t> daily_run_day(const Game& game, std::int64_t today);
std::optional<std::int64_t> daily_run_day(Game& game);
// Today's bests of the daily shafts (a fresh set when none are stored for today).
DailyBests todays_daily_bests(Game& game);

// Books a daily run that has just ended: the day's bests of its episode, and its path as the
// day's ghost when it is the day's best attempt. Nothing for any other run.
void book_daily_run(Game& game, const objLevel& run);

// Made with every run; it stays only in a daily run. It records the penguin's path and shows
// the day's best attempt as a ghost (unless the player turned the ghost off). It touches
// nothing and draws nothing from the game's random stream, so the run plays the same with a
// ghost or without.
class objDailyRun : public Entity {
  GLACIMO_KIND(objDailyRun, Entity)
 public:
  static constexpr double kGhostAlpha = 0.35;
  static constexpr int kMaxFrames = 60 * 60 * 20;  // the path's room: twenty minutes of play

  std::int64_t day = 0;
  int lvl = 1;

  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;

  const GhostRecorder& recorder() const { return recorder_; }
  bool has_ghost() const { return ghost_.has_value(); }
  // The day's ghost of the episode was there when the run began (it may have ended since).
  bool found_ghost() const { return found_ghost_; }
  // Where the ghost is in this frame; false when there is none (no ghost, or its path ended).
  bool ghost_at(int& x, int& y) const;

 private:
  GhostRecorder recorder_;
  bool recording_ = false;
  std::optional<GhostTrack> ghost_;
  GhostCursor cursor_;
  bool found_ghost_ = false;
  bool ghost_started_ = false, ghost_shown_ = false;
  int ghost_x_ = 0, ghost_y_ = 0;
  std::uint8_t ghost_look_ = 0;
  const Sprite* poses_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace glacimo
