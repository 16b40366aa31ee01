// What each episode's shaft holds and how it looks, one row per episode: its walkers by depth,
// the picture of its bats, the looks of its solids and their decorations, and the frame its
// episode takes in the pictures drawn for every episode. Episode 0 (none chosen yet) takes the
// first episode's row. What is not a kind or a look of the shaft is in frame/episodes.hpp.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/kind.hpp"
#include "world/art.hpp"
#include "world/enemy.hpp"

namespace glacimo {

class Random;

// How a platform picks the frame of its picture.
enum class FrameRule {
  First,             // frame 0
  HalfAnyOfThree,    // half the time one of 0, 1, 2, else 0
  EitherOfTwo,       // 0 or 1
  SecondOneInThree,  // frame 1 one time in three, else 0
};

// An episode's look of its solids.
struct EpisodeSolids {
  Pic platform;
  FrameRule platform_frames;
  Pic small;
  FrameRule small_frames;
  Pic block;
  Pic platform_pieces;
  Pic block_pieces;
};

using KindOf = const KindInfo& (*)();

// The walkers deeper than `below` metres: one of `kinds` (all of them alike likely).
struct WalkerTier {
  double below;
  std::array<KindOf, 3> kinds;
  int count;
};

struct EpisodeShaft {
  int look;  // the episode's frame in the sign, hazard and scenery pictures
  std::span<const WalkerTier> walkers;  // deepest first; the last holds from the top
  EnemyPic bat;                         // the bat's picture
  EpisodeSolids solids;
  std::string_view decorations;  // letters of the decorations its platforms draw from
  int small_decorations;         // how many of them its small platforms use; 0 all
  bool snow_caps;                // snow lies along its solids (but the blocks)
  bool dark_clouds;              // its clouds are dark shadows rather than white
  bool icicles;                  // icicles hang under its platforms
};

const EpisodeShaft& episode_shaft(int lvl);

// The kind of walker an episode puts on a platform at a depth (one random draw where a tier
// holds several).
const KindInfo& walker_kind(const EpisodeShaft& shaft, double depth, Random& r);

}  // namespace glacimo
