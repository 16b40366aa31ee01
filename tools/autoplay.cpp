// The autoplayer: plays runs of the real game on the headless platform with a simple bot that
// steers toward the nearest gap below and jumps now and then, and prints one line per run and a
// summary with the frame costs.
//
//   autoplay --episode N --runs K --seed S [--upgrades all|none] [--no-draw]
//            [--max-frames F] [--max-entities E] [--shots PREFIX [--shot-every N]]
//
// Run i plays with seed S + i (modulo 2^64). A run ends when the penguin is removed, or after F
// frames of play (3 minutes by default; such a run reports end=other and capped=1). The run's
// line ends with world=, a digest of where every entity was on every frame of the run: two
// builds that play it alike print the same line, down to the last dust puff. With
// --max-entities the program fails (exit status 1) if the live entities ever outnumber E. With
// --shots the first run's frame is written as PREFIX_<frame>.png every N frames (60 by
// default); a picture that cannot be written fails the program (exit status 1).
//
// Numbers are read strictly (episode 1..4, runs, frames and N at least 1, E at least 0, S any
// 64-bit number); a bad or missing value, an unknown option or a --shots prefix whose folder
// cannot be written to stops the program with exit status 2 before it plays.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "cli_args.hpp"
#include "engine/assets/assets.hpp"
#include "frame/control.hpp"
#include "frame/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "run/level.hpp"
#include "screens/screen_table.hpp"
#include "world/enemy.hpp"
#include "world/hazards.hpp"
#include "world/penguin/player.hpp"
#include "world/pickups.hpp"
#include "world/solids.hpp"

namespace glacimo {
namespace {

struct Options {
  int episode = 1;
  int runs = 1;
  std::uint64_t seed = 1;
  bool all_upgrades = false;
  bool draw = true;
  int max_frames = 3 * 60 * kFramesPerSecond;
  int max_entities = 0;  // 0: no limit
  std::string shots;     // file prefix of the first run's pictures; empty: none
  int shot_every = kFramesPerSecond;
};

constexpr const char* kUsage =
    "autoplay --episode N --runs K --seed S [--upgrades all|none] [--no-draw] [--max-frames F] "
    "[--max-entities E] [--shots PREFIX [--shot-every N]]";

constexpr int kMaxInt = std::numeric_limits<int>::max();

// The file name of the first run's picture at a frame.
std::string shot_name(const std::string& prefix, long long frame) {
  char name[32];
  std::snprintf(name, sizeof name, "_%05lld.png", frame);
  return prefix + name;
}

// Throws cli::UsageError on anything it cannot use.
Options parse(int argc, char** argv) {
  Options o;
  bool shot_every_given = false;
  cli::Args args(argc, argv);
  while (!args.done()) {
    const std::string_view a = args.next();
    if (a == "--episode") {
      o.episode = args.whole(a, 1, 4);
    } else if (a == "--runs") {
      o.runs = args.whole(a, 1, kMaxInt);
    } else if (a == "--seed") {
      o.seed = args.whole<std::uint64_t>(a, 0, std::numeric_limits<std::uint64_t>::max());
    } else if (a == "--upgrades") {
      const std::string_view v = args.value(a);
      if (v == "all")
        o.all_upgrades = true;
      else if (v == "none")
        o.all_upgrades = false;
      else
        args.fail(a, "\"" + std::string(v) + "\" is not all or none");
    } else if (a == "--no-draw") {
      o.draw = false;
    } else if (a == "--max-frames") {
      o.max_frames = args.whole(a, 1, kMaxInt);
    } else if (a == "--max-entities") {
      o.max_entities = args.whole(a, 0, kMaxInt);
    } else if (a == "--shots") {
      o.shots = args.value(a);
    } else if (a == "--shot-every") {
      o.shot_every = args.whole(a, 1, kMaxInt);
      shot_every_given = true;
    } else {
      args.fail("\"" + std::string(a) + "\"", "unknown option");
    }
  }
  if (shot_every_given && o.shots.empty()) args.fail("--shot-every", "needs --shots");
  if (!o.shots.empty()) {
    // Undrawn frames leave nothing to take pictures of.
    if (!o.draw) args.fail("--shots", "needs the frames drawn, not --no-draw");
    // "out" would write out_00000.png beside the folder, not in it.
    std::error_code ec;
    if (std::filesystem::is_directory(o.shots, ec))
      args.fail("--shots", "\"" + o.shots + "\" is a folder; name the files in it, e.g. \"" +
                               o.shots + "/shot\"");
    if (std::string why = cli::cannot_write(shot_name(o.shots, 0)); !why.empty())
      args.fail("--shots", why);
  }
  return o;
}

// Every upgrade of the record at its top level.
void own_every_upgrade(GlobalState& s) {
  struct Top {
    int GlobalState::*field;
    int level;
  };
  static constexpr Top kTops[] = {
      {&GlobalState::playerspeed, 3},
      {&GlobalState::groundpound, 1},
      {&GlobalState::penguinsmash, 1},
      {&GlobalState::rechargeshield, 1},
      {&GlobalState::magnetized, 1},
      {&GlobalState::redcoins, 1},
      {&GlobalState::redcoinchance, 3},
      {&GlobalState::redcoindistance, 3},
      {&GlobalState::bluecoins, 1},
      {&GlobalState::bluecoinchance, 3},
      {&GlobalState::bluecoindistance, 3},
      {&GlobalState::coinchance, 5},
      {&GlobalState::stars, 1},
      {&GlobalState::starduration, 5},
      {&GlobalState::starfrequency, 5},
      {&GlobalState::starspeed, 5},
      {&GlobalState::freezes, 1},
      {&GlobalState::freezeduration, 5},
      {&GlobalState::freezefrequency, 5},
      {&GlobalState::freezespeed, 5},
      {&GlobalState::bubbles, 1},
      {&GlobalState::bubbleduration, 5},
      {&GlobalState::bubblefrequency, 5},
      {&GlobalState::bubblespeed, 5},
      {&GlobalState::magnets, 1},
      {&GlobalState::magnetduration, 5},
      {&GlobalState::magnetfrequency, 5},
      {&GlobalState::magnetpower, 5},
      {&GlobalState::biggems, 1},
      {&GlobalState::biggemfrequency, 3},
      {&GlobalState::armour, 1},
      {&GlobalState::bombs, 1},
      {&GlobalState::bombfrequency, 5},
      {&GlobalState::slowmo, 1},
      {&GlobalState::slowmoduration, 5},
      {&GlobalState::slowmofrequency, 5},
      {&GlobalState::demonpenguin, 1},
      {&GlobalState::soulsuck, 1},
      {&GlobalState::enemysouls, 1},
      {&GlobalState::plasma, 1},
      {&GlobalState::plasmafrequency, 5},
      {&GlobalState::plasmaballs, 3},
      {&GlobalState::doublesouls, 1},
      {&GlobalState::doublesoulsduration, 5},
      {&GlobalState::doublesoulsfrequency, 5},
      {&GlobalState::demonplasma, 1},
      {&GlobalState::demonarmour, 1},
      {&GlobalState::plasmaspeed, 5},
      {&GlobalState::skeletonpenguin, 1},
      {&GlobalState::lightningkills, 3},
      {&GlobalState::lightningshield, 1},
      {&GlobalState::lightningshieldicicles, 1},
      {&GlobalState::lightningshieldzap, 1},
      {&GlobalState::lightningneeded, 2},
      {&GlobalState::lightningshieldzaptime, 5},
      {&GlobalState::bigrubies, 1},
      {&GlobalState::bigrubydistance, 4},
      {&GlobalState::bigrubychance, 4},
      {&GlobalState::firerubies, 1},
      {&GlobalState::firerubysize, 5},
  };
  for (const Top& t : kTops) s.*t.field = t.level;
}

// The bot: toward the middle of the free stretch of the nearest row below that lies nearest to
// it, jumping now and then and over blocks in its way.
class Bot {
 public:
  explicit Bot(std::uint64_t seed) : random_(seed ^ 0x9e3779b97f4a7c15ull) {}

  void act(World& w, HeadlessPlatform& p) {
    const objPlayer* penguin = w.first<objPlayer>();
    if (penguin == nullptr) {
      hold(p, 0);
      return;
    }
    // Getting no deeper for long, it goes round the other way, across the side edge, without
    // jumping, until it is deeper.
    if (penguin->y > deepest_ + 4) {
      deepest_ = penguin->y;
      stuck_ = 0;
      detour_ = false;
    } else if (!detour_ && ++stuck_ > kStuckFrames) {
      detour_ = true;
      detour_dir_ = gap_below(w, *penguin) < penguin->x ? 1 : -1;
    }
    double target = gap_below(w, *penguin);
    // A pickup on its way down is worth a small detour.
    if (const objPickup* pickup = pickup_on_the_way(w, *penguin, target)) target = pickup->x;
    const double dx = target - penguin->x;
    int dir = std::fabs(dx) < 3 ? 0 : (dx < 0 ? -1 : 1);
    if (detour_) dir = detour_dir_;
    // Danger near: jump to come down on what can be stomped, keep away from what cannot.
    bool jump_now = false;
    if (const objEnemy* e = threat(w, *penguin)) {
      // A charging spikey block is jumped over once it is close.
      const bool charging = e->is<objSpikeyBlock>() && std::fabs(e->x - penguin->x) < 24 &&
                            std::fabs(e->hspeed) > 0.5;
      if ((e->can_die || charging) && penguin->ground)
        jump_now = true;
      else
        dir = middle_x(*e) > penguin->x ? -1 : 1;
    }
    // Held against a wall, a detour turns round.
    if (detour_ && std::fabs(penguin->x - last_x_) < 0.05 && ++walled_ > kWalledFrames) {
      detour_dir_ = -detour_dir_;
      walled_ = 0;
    }
    last_x_ = penguin->x;
    hold(p, dir);

    const bool blocked = !detour_ && dir != 0 && penguin->ground &&
                         w.at_point<objBlock>(penguin->x + dir * 10, penguin->y - 4) != nullptr;
    if (penguin->ground && (jump_now || (!detour_ && (blocked || random_.irandom(120) == 0))))
      p.tap(Key::Space);
  }

 private:
  // The middle of an enemy's shape (spikes stand on their left end).
  static double middle_x(const Entity& e) {
    Box b;
    return e.box(b) ? (b.left + b.right) / 2 : e.x;
  }

  // The nearest enemy about to reach the penguin: level with it and close, or below it in its
  // way down; null when none is.
  static const objEnemy* threat(World& w, const objPlayer& penguin) {
    const objEnemy* found = nullptr;
    double best = 1e18;
    w.each<objEnemy>([&](objEnemy& e) {
      const double dx = middle_x(e) - penguin.x, dy = e.y - penguin.y;
      const bool level = std::fabs(dy) < 16 && std::fabs(dx) < 36;
      const bool below = dy > 0 && dy < 48 && std::fabs(dx) < 18 && penguin.vspeed > 0;
      if (!level && !below) return;
      if (below && e.can_die && !level) return;  // falling onto it is a stomp
      const double d = std::hypot(dx, dy);
      if (d < best) {
        best = d;
        found = &e;
      }
    });
    return found;
  }

  // The nearest pickup level with the penguin or a little below it, not far off its way to the
  // gap; null when none is.
  static const objPickup* pickup_on_the_way(World& w, const objPlayer& penguin, double gap) {
    const objPickup* found = nullptr;
    double best = 1e18;
    w.each<objPickup>([&](objPickup& p) {
      const double dx = p.x - penguin.x, dy = p.y - penguin.y;
      if (dy < -20 || dy > 40) return;
      if (std::fabs(dx) > 48 || std::fabs(p.x - gap) > 64) return;
      const double d = std::hypot(dx, dy);
      if (d < best) {
        best = d;
        found = &p;
      }
    });
    return found;
  }

  void hold(HeadlessPlatform& p, int dir) {
    if (dir == held_) return;
    if (held_ < 0) p.release(Key::Left);
    if (held_ > 0) p.release(Key::Right);
    if (dir < 0) p.press(Key::Left);
    if (dir > 0) p.press(Key::Right);
    held_ = dir;
  }

  double gap_below(World& w, const objPlayer& penguin) {
    const double width = w.view.width;
    double row = 1e18;
    w.each<objSolid>([&](objSolid& s) {
      if (!s.is<objBlock>() && s.y > penguin.y - 2) row = std::min(row, s.y);
    });
    if (row == 1e18) return penguin.x;
    spans_.clear();
    w.each<objSolid>([&](objSolid& s) {
      if (!s.is<objBlock>() && std::fabs(s.y - row) < 1)
        spans_.push_back({s.left_edge(), s.right_edge() + 1});
    });
    std::sort(spans_.begin(), spans_.end());
    double best = penguin.x, best_d = 1e18, from = 0;
    auto consider = [&](double a, double b) {
      if (b - a < 14) return;  // too narrow to fall through
      const double middle = (a + b) / 2;
      if (std::fabs(middle - penguin.x) < best_d) {
        best_d = std::fabs(middle - penguin.x);
        best = middle;
      }
    };
    for (const auto& [a, b] : spans_) {
      if (a > from) consider(from, std::min(a, width));
      from = std::max(from, b);
    }
    if (from < width) consider(from, width);
    return best;
  }

  static constexpr int kStuckFrames = 2 * kFramesPerSecond;
  static constexpr int kWalledFrames = kFramesPerSecond / 3;
  Random random_;
  int held_ = 0;
  int stuck_ = 0, detour_dir_ = 1, walled_ = 0;
  double last_x_ = 0;
  bool detour_ = false;
  double deepest_ = -1e18;
  std::vector<std::pair<double, double>> spans_;
};

// FNV-1a over the places of every entity, frame by frame.
struct WorldDigest {
  std::uint64_t value = 0xcbf29ce484222325ull;
  void add(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 64; i += 8) {
      value ^= (bits >> i) & 0xff;
      value *= 0x100000001b3ull;
    }
  }
  void add_frame(const World& w) {
    w.each_entity([&](const Entity& e) {
      add(e.x);
      add(e.y);
    });
  }
};

struct RunResult {
  double depth = 0, score = 0, kills = 0, coins = 0, powerups = 0;
  long long frames = 0;
  std::string end = "other";
  bool capped = false;
  std::string unsaved;  // the picture that could not be written, which ends the run
  WorldDigest world;
};

struct Costs {
  std::vector<double> frame_us, update_us, draw_us;
  long long frames = 0;
  int peak_entities = 0;
  double seconds = 0;
};

double micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

RunResult play(const Assets& assets, const Options& o, std::uint64_t seed, Costs& costs,
               bool shots) {
  using Clock = std::chrono::steady_clock;
  HeadlessPlatform platform;
  platform.set_clock_seed(seed);
  platform.set_month(6);
  Game game(&platform, &assets);
  World& w = game.world();
  add_game_screens(game);
  w.start_screen(kStartScreen);
  game.step();  // the start-up controller moves on after a frame

  GlobalState& s = game.state;
  s.lvl = o.episode;
  if (auto* control = w.first<objControl>()) control->loadEpisode();
  if (o.all_upgrades) own_every_upgrade(s);
  w.start_screen("level");

  Bot bot(seed);
  RunResult result;
  bool penguin_gone = false;
  const objLevel* level = w.first<objLevel>();
  while (w.screen() == "level") {
    bot.act(w, platform);
    platform.poll(game.input());
    const auto t0 = Clock::now();
    w.step(nullptr);
    const auto t1 = Clock::now();
    if (o.draw) {
      w.draw(game.canvas());
      platform.present(game.canvas().frame());
    }
    const auto t2 = Clock::now();
    if (shots && o.draw && costs.frames % o.shot_every == 0) {
      const std::string name = shot_name(o.shots, costs.frames);
      if (!save_png(game.canvas().frame(), name)) {
        result.unsaved = name;
        break;
      }
    }
    costs.update_us.push_back(micros(t1 - t0));
    if (o.draw) costs.draw_us.push_back(micros(t2 - t1));
    costs.frame_us.push_back(micros(t2 - t0));
    costs.seconds += std::chrono::duration<double>(t2 - t0).count();
    ++costs.frames;
    costs.peak_entities = std::max(costs.peak_entities, w.entity_count());

    if (!penguin_gone) {
      ++result.frames;
      result.world.add_frame(w);
      level = w.first<objLevel>();
      if (w.first<objPlayer>() == nullptr) {
        penguin_gone = true;
        if (level != nullptr) {
          if (level->killer_kind != nullptr)
            result.end = level->killer_kind->name;
          else if (level->lost_above_view)
            result.end = "top";
        }
      } else if (result.frames >= o.max_frames) {
        result.capped = true;
      }
    }
    if (level != nullptr && w.screen() == "level") {
      result.depth = level->distance;
      result.score = level->points;
      result.kills = level->kills;
      result.coins = level->coins;
      result.powerups = level->powerups;
    }
    if (result.capped) break;
  }
  return result;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  const size_t i = std::min(v.size() - 1, size_t(std::ceil(p / 100 * double(v.size()))) - 1);
  std::nth_element(v.begin(), v.begin() + long(i), v.end());
  return v[i];
}

}  // namespace
}  // namespace glacimo

int main(int argc, char** argv) {
  using namespace glacimo;
  Options o;
  try {
    o = parse(argc, argv);
  } catch (const cli::UsageError& e) {
    return cli::report_usage("autoplay", kUsage, e);
  }
  Assets assets;
  try {
    assets.load_bundled();
  } catch (const AssetError& e) {
    std::fprintf(stderr, "autoplay: %s\n", e.what());
    return 2;
  }
  Costs costs;
  for (int i = 0; i < o.runs; ++i) {
    const std::uint64_t seed = o.seed + std::uint64_t(i);
    const RunResult r = play(assets, o, seed, costs, i == 0 && !o.shots.empty());
    if (!r.unsaved.empty()) {
      std::fprintf(stderr, "autoplay: could not write \"%s\"\n", r.unsaved.c_str());
      return 1;
    }
    std::printf(
        "run episode=%d seed=%llu depth=%.0f score=%.0f kills=%.0f coins=%.0f powerups=%.0f "
        "frames=%lld end=%s%s world=%016llx\n",
        o.episode, static_cast<unsigned long long>(seed), r.depth, r.score, r.kills, r.coins,
        r.powerups, r.frames, r.end.c_str(), r.capped ? " capped=1" : "",
        static_cast<unsigned long long>(r.world.value));
    std::fflush(stdout);
  }
  const double fps = costs.seconds > 0 ? double(costs.frames) / costs.seconds : 0;
  std::printf(
      "summary runs=%d frames=%lld frames_per_second=%.0f frame_p50_us=%.1f frame_p99_us=%.1f "
      "update_p99_us=%.1f draw_p99_us=%.1f peak_entities=%d\n",
      o.runs, costs.frames, fps, percentile(costs.frame_us, 50), percentile(costs.frame_us, 99),
      percentile(costs.update_us, 99), percentile(costs.draw_us, 99), costs.peak_entities);
  if (o.max_entities > 0 && costs.peak_entities > o.max_entities) {
    std::fprintf(stderr, "autoplay: %d live entities, more than the %d allowed\n",
                 costs.peak_entities, o.max_entities);
    return 1;
  }
  return 0;
}
