/*
 * Holds one constant row per episode and answers two questions about it: which row a level uses,
 * and which walker stands at a given depth. Walker tiers are searched from the deepest down to the
 * one that starts above everything, so their order in the arrays decides the result.
 */
#include "world/episode_shaft.hpp"

#include <algorithm>

#include "engine/random.hpp"
#include "world/ground_enemies.hpp"

namespace glacimo {

namespace {

constexpr double kDeepDepth = 100, kDeeperDepth = 300;
// Lower than any real depth, so the tier that uses it catches whatever the deeper ones leave.
constexpr double kFromTheTop = -1e300;

constexpr WalkerTier kCrabs[] = {{kFromTheTop, {&objCrab::static_kind}, 1}};
constexpr WalkerTier kSlimes[] = {{kFromTheTop, {&objSlime::static_kind}, 1}};
// The first tier whose limit is exceeded wins: depth 150 fails 300 and passes 100, giving the
// middle tier, while exactly 100 still gets the last one. The count must match the kinds listed,
// as unfilled places are null.
constexpr WalkerTier kIceCavesWalkers[] = {
    {kDeeperDepth,
     {&objAngryYeti::static_kind, &objSlime::static_kind, &objBlueCrab::static_kind},
     3},
    {kDeepDepth, {&objYeti::static_kind, &objAngryYeti::static_kind, &objSlime::static_kind}, 3},
    {kFromTheTop, {&objYeti::static_kind}, 1},
};

// The thirteen decorations are letters A to M (the frames are the solids' business); letters
// shared by several episodes' sets hold things that suit all of them.
constexpr EpisodeShaft kShafts[] = {
    {0,
     kCrabs,
     EnemyPic::Bat,
     {Pic::PlatformGrass, FrameRule::HalfAnyOfThree, Pic::SmallPlatform,
      FrameRule::SecondOneInThree, Pic::Block, Pic::PiecesRock, Pic::PiecesBlock},
     "ABCDEFG",
     0,
     false,
     false,
     false},
    {1,
     kCrabs,
     EnemyPic::Bat,
     {Pic::PlatformCastle, FrameRule::First, Pic::SmallPlatformMoving, FrameRule::First,
      Pic::BlockCastle, Pic::PiecesStone, Pic::PiecesStone},
     "ABCGHIJKLM",
     0,
     false,
     false,
     false},
    {2,
     kSlimes,
     EnemyPic::FlyingEye,
     {Pic::PlatformGraveyard, FrameRule::EitherOfTwo, Pic::SmallPlatformMoving, FrameRule::First,
      Pic::GraveStone, Pic::PiecesGrave, Pic::PiecesGrave},
     "ABCJI",
     0,
     false,
     true,
     false},
    {3,
     kIceCavesWalkers,
     EnemyPic::Bat,
     {Pic::PlatformIceRock, FrameRule::First, Pic::SmallPlatformIceRock, FrameRule::First,
      Pic::BlockIce, Pic::PiecesRock, Pic::PiecesIce},
     "DEJK",
     2,
     true,
     false,
     true},
};

}  // namespace

const EpisodeShaft& episode_shaft(int lvl) {
  // Levels count from 1 and rows from 0; a level outside 1 to 4 takes the first row.
  return lvl >= 1 && lvl <= 4 ? kShafts[lvl - 1] : kShafts[0];
}

const KindInfo& walker_kind(const EpisodeShaft& shaft, double depth, Random& r) {
  for (const WalkerTier& t : shaft.walkers)
    if (depth > t.below)
      return t.count > 1 ? t.kinds[size_t(r.irandom(t.count - 1))]() : t.kinds[0]();
  return shaft.walkers.back().kinds[0]();
}

}  // namespace glacimo
