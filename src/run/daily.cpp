#include "run/daily.hpp"

#include <algorithm>
#include <cmath>

#include "engine/gfx/canvas.hpp"
#include "engine/world.hpp"
#include "frame/game.hpp"
#include "run/level.hpp"
#include "world/penguin/player.hpp"

namespace glacimo {

namespace {

constexpr std::uint64_t kDailySalt = 0x476C6163696D6F21ULL;  // "Glacimo!"
constexpr Color kGhostTint{150, 210, 255};                   // a cool, icy cast
constexpr const char* kPoseSprites[] = {"spr_penguin_idle", "spr_penguin_run", "spr_penguin_jump"};

std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

bool is_episode(int lvl) { return lvl >= 1 && lvl <= 4; }

GhostPose pose_of(const objPlayer& p) {
  if (p.sprite != nullptr && p.sprite == p.sprRun) return GhostPose::Run;
  if (p.sprite != nullptr && p.sprite == p.sprJump) return GhostPose::Jump;
  return GhostPose::Idle;
}

int whole(double v) { return int(std::lround(std::clamp(v, -1e9, 1e9))); }

}  // namespace

std::uint64_t daily_seed(std::int64_t day, int lvl) {
  const std::uint64_t key = std::uint64_t(day) * 8 + std::uint64_t(lvl);
  return mix(key ^ kDailySalt);
}

Random::State daily_start(std::int64_t day, int lvl) {
  std::uint64_t x = daily_seed(day, lvl);
  Random::State state{};
  for (std::uint64_t& s : state) s = mix(x += 0x9E3779B97F4A7C15ULL);
  return state;
}

void plan_daily_run(Game& game, int lvl) {
  if (!game.has_platform() || !is_episode(lvl)) return;
  game.next_run = {RunKind::Daily, daily_start(game.platform().utc_day(), lvl)};
}

std::optional<std::int64_t> daily_run_day(const Game& game, std::int64_t today) {
  const int lvl = game.state.lvl;
  if (game.run_kind != RunKind::Daily || !is_episode(lvl)) return std::nullopt;
  for (std::int64_t day : {today, today - 1, today + 1})
    if (daily_start(day, lvl) == game.run_start) return day;
  return std::nullopt;
}

std::optional<std::int64_t> daily_run_day(Game& game) {
  if (!game.has_platform()) return std::nullopt;
  return daily_run_day(static_cast<const Game&>(game), game.platform().utc_day());
}

DailyBests todays_daily_bests(Game& game) {
  if (!game.has_platform()) return {};
  Platform& p = game.platform();
  return load_daily(p.storage(), game.state, p.utc_day());
}

void book_daily_run(Game& game, const objLevel& run) {
  objDailyRun* daily = game.world().first_alive<objDailyRun>();
  if (daily == nullptr || !game.has_platform() || !is_episode(run.lvl)) return;
  Storage& storage = game.platform().storage();
  DailyBests bests = load_daily(storage, game.state, daily->day);
  DailyBest& best = bests.of(run.lvl);
  // The day's best attempt leaves its path as the ghost; so does any attempt while the day
  // has no ghost (a damaged one was set aside).
  const bool best_attempt = !best.played || run.points > best.score;
  // The ghost file as the run found it: nothing else writes it during a run, and reading it
  // again would make its whole path anew at the save point.
  const bool ghost_kept = daily->found_ghost();
  best.played = true;
  best.depth = std::max(best.depth, run.distance);
  best.score = std::max(best.score, run.points);
  save_daily(storage, bests);
  if (!best_attempt && ghost_kept) return;
  GhostTrack track;
  track.day = daily->day;
  track.lvl = run.lvl;
  track.score = run.points;
  track.depth = run.distance;
  const GhostRecorder& path = daily->recorder();
  track.start_x = path.start_x();
  track.start_y = path.start_y();
  save_ghost(storage, track, path.runs());
}

// --- objDailyRun -------------------------------------------------------------------------

void objDailyRun::on_create() {
  Game& g = game(*this);
  const std::optional<std::int64_t> today = daily_run_day(g);
  if (!today) {
    destroy();
    return;
  }
  day = *today;
  lvl = g.state.lvl;
  depth = objPlayer::kDepth + 1;  // just behind the penguin
  ghost_ = load_ghost(g.platform().storage(), g.state, lvl, day);
  found_ghost_ = ghost_.has_value();
  if (ghost_) cursor_ = GhostCursor(&*ghost_);
  if (g.has_assets())
    for (size_t i = 0; i < std::size(kPoseSprites); ++i)
      poses_[i] = g.assets().find_sprite(kPoseSprites[i]);
}

void objDailyRun::on_step() {
  // Each frame's step sees where the penguin ended the frame before: the path's first place
  // is where it was made.
  if (const objPlayer* p = world().first<objPlayer>()) {
    const int px = whole(p->x), py = whole(p->y);
    if (!recording_) {
      recorder_.begin(px, py, kMaxFrames);
      recording_ = true;
    }
    recorder_.add(px, py, ghost_look(pose_of(*p), int(p->image_index), p->right < 0));
  }
  if (!ghost_) return;
  // Its first step passes over the path's first place, so that in every frame the ghost is
  // drawn where the penguin of its attempt was drawn in the same frame of that attempt.
  int x = 0, y = 0;
  std::uint8_t look = 0;
  if (!ghost_started_ && !cursor_.next(x, y, look)) ghost_.reset();
  ghost_started_ = true;
  ghost_shown_ = ghost_ && cursor_.next(ghost_x_, ghost_y_, ghost_look_);
  if (!ghost_shown_) ghost_.reset();  // the attempt ended here
}

bool objDailyRun::ghost_at(int& x, int& y) const {
  if (!ghost_ || !ghost_shown_) return false;
  x = ghost_x_;
  y = ghost_y_;
  return true;
}

void objDailyRun::on_draw(Canvas& canvas) {
  if (!ghost_ || !ghost_shown_ || !game(*this).options.ghost) return;
  const Sprite* picture = poses_[size_t(ghost_pose(ghost_look_))];
  if (picture == nullptr) return;
  SpriteStyle style;
  style.frame = ghost_frame(ghost_look_);
  style.xscale = ghost_faces_left(ghost_look_) ? -1 : 1;
  style.tint = kGhostTint;
  style.alpha = kGhostAlpha;
  // Three copies, as the penguin's own, so that it shows on both sides while crossing an edge.
  const double w = world().view.width;
  for (double dx : {0.0, -w, w}) canvas.draw_sprite(*picture, ghost_x_ + dx, ghost_y_, style);
}

}  // namespace glacimo
