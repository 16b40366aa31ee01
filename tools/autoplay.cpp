// The autoplayer: plays runs of the real game on the headless platform with a simple bot that
// steers toward the nearest gap below and jumps now and then, and prints one line per run and a
// summary with the frame costs.
//
//   autoplay --episode N --runs K --seed S [--upgrades all|none] [--no-draw]
//            [--max-frames F] [--max-entities E] [--shots PREFIX [--shot-every N]]
//            [--data DIR] [--trace] [--slow-us US]
//
// Run i plays with seed S + i (modulo 2^64). A run ends when the penguin is removed, or after F
// frames of play (3 minutes by default; such a run reports end=other and capped=1). The run's
// line ends with world=, a digest of where every entity was on every frame of the run: two
// builds that play it alike print the same line, down to the last dust puff. With
// --max-entities the program fails (exit status 1) if the live entities ever outnumber E. With
// --shots the first run's frame is written as PREFIX_<frame>.png every N frames (60 by
// default); a picture that cannot be written fails the program (exit status 1). After the
// summary, a line counts the frames that allocated on the heap once warm (from the second run).
//
// All the runs are played in one game, as a player plays them: each run ends on whatever screen
// the game leads to and the next one starts from the menu with PLAY, on the saves the last one
// left. With --data the saves are those in DIR (a folder that must exist), booked and saved
// there as the game does; without it the session starts afresh in a temporary folder. The summary's
// frame_max_us is the longest frame's wall time, the save points of the runs included; with
// --slow-us every frame longer than US microseconds is told on stderr (its run's seed, its frame
// in the run, and its update and drawing times), to find what makes the longest ones.
//
// --trace prints, before each run's line, a line for every frame of the run
// ("frame N digest=D", D the digest of that frame's places alone) followed by one line for each
// entity ("  KIND x y", exact in hexadecimal), so that two builds' traces show the first frame
// and the first entity where their runs part.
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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bot.hpp"
#include "cli_args.hpp"
#include "engine/assets/assets.hpp"
#include "frame/control.hpp"
#include "frame/game.hpp"
#include "frame/pause.hpp"
#include "platform/headless/headless_platform.hpp"
#include "run/level.hpp"
#include "screens/screen_table.hpp"
#include "support/alloc_counter.hpp"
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
  std::string data;  // the save folder of every run; empty: a fresh temporary one each
  bool trace = false;
  double slow_us = 0;  // 0: no report of slow frames
};

constexpr const char* kUsage =
    "autoplay --episode N --runs K --seed S [--upgrades all|none] [--no-draw] [--max-frames F] "
    "[--max-entities E] [--shots PREFIX [--shot-every N]] [--data DIR] [--trace] [--slow-us US]";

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
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--max-frames") {
      o.max_frames = args.whole(a, 1, kMaxInt);
    } else if (a == "--slow-us") {
      o.slow_us = args.whole(a, 1, kMaxInt);
    } else if (a == "--max-entities") {
      o.max_entities = args.whole(a, 0, kMaxInt);
    } else if (a == "--shots") {
      o.shots = args.value(a);
    } else if (a == "--data") {
      if (!o.data.empty()) args.fail(a, "given twice");
      o.data = args.value(a);
      // Never made here: a mistyped path would play on fresh saves unseen.
      std::error_code ec;
      const std::string shown = "\"" + o.data + "\"";
      if (!std::filesystem::exists(o.data, ec)) args.fail(a, shown + " does not exist");
      if (!std::filesystem::is_directory(o.data, ec)) args.fail(a, shown + " is not a folder");
      if (std::string why = FolderStorage(o.data).folder_problem(); !why.empty())
        args.fail(a, shown + " " + why);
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

// One frame of --trace: its own digest, then every entity's kind and exact place.
void print_trace(const World& w, long long frame) {
  WorldDigest own;
  own.add_frame(w);
  std::printf("frame %lld digest=%016llx\n", frame, static_cast<unsigned long long>(own.value));
  w.each_entity(
      [](const Entity& e) { std::printf("  %s %a %a\n", e.kind().name.c_str(), e.x, e.y); });
}

struct RunResult {
  double depth = 0, score = 0, kills = 0, coins = 0, powerups = 0;
  int shield_hits = 0;
  long long frames = 0;
  std::string end = "other";
  bool capped = false;
  std::string unsaved;  // the picture that could not be written, which ends the run
  WorldDigest world;
};

// A frame cost per frame in fixed room, however long the session: bins a tenth of a
// microsecond wide up to a millisecond, so the percentiles print as from the whole list, then
// 0.2% wide; the longest frame is kept exactly. push_back takes a frame's cost in microseconds.
class CostHistogram {
 public:
  void push_back(double us) {
    ++count_;
    longest_ = std::max(longest_, us);
    ++bins_[bin(us)];
  }
  // The nearest-rank percentile p (100 for the longest), to within its bin.
  double percentile(double p) const {
    if (count_ == 0) return 0;
    if (p >= 100) return longest_;
    const std::uint64_t rank =
        std::min(count_ - 1, std::uint64_t(std::ceil(p / 100 * double(count_))) - 1);
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < bins_.size(); ++i)
      if ((seen += bins_[i]) > rank) return std::min(value(i), longest_);
    return longest_;
  }

 private:
  static constexpr std::size_t kFine = 10'000;   // tenths of a microsecond, to 1 ms
  static constexpr std::size_t kCoarse = 5'000;  // 0.2% steps from there, to past 20 s
  static constexpr double kStep = 1.002;
  static std::size_t bin(double us) {
    // Rounded as printf rounds the exact value: a product that lands on a half is settled by
    // what the rounding of the product lost.
    const double t = us * 10, lost = std::fma(us, 10.0, -t);
    double tenths = std::nearbyint(t);
    if (t - std::floor(t) == 0.5 && lost != 0) tenths = lost < 0 ? std::floor(t) : std::ceil(t);
    if (!(tenths >= 0)) return 0;
    if (tenths < double(kFine)) return std::size_t(tenths);
    const double steps = std::max(0.0, std::log(us * 10 / double(kFine)) / std::log(kStep));
    return kFine + std::min(std::size_t(steps), kCoarse - 1);
  }
  static double value(std::size_t i) {
    if (i < kFine) return double(i) / 10;
    return double(kFine) / 10 * std::pow(kStep, double(i - kFine) + 0.5);  // the bin's middle
  }
  std::vector<std::uint32_t> bins_ = std::vector<std::uint32_t>(kFine + kCoarse);
  std::uint64_t count_ = 0;
  double longest_ = 0;
};

struct Costs {
  CostHistogram frame_us, update_us, draw_us;
  long long frames = 0;
  int peak_entities = 0;
  double seconds = 0;
  // Heap allocations of the game's frames (input, update, drawing) once warm, that is after
  // the first run, which grows the entity pools to the session's size.
  bool warm = false;
  long long warm_frames_allocating = 0;
  std::uint64_t warm_frame_allocations_max = 0;
};

double micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// One game for the whole session, as a player plays run after run: the platform, the game and
// its screens are made once, and every run starts from the menu the way the game starts the
// next one. The saves carry from run to run (in DIR with --data, else in a temporary folder).
struct Session {
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Game> game;

  Session(const Assets& assets, const Options& o)
      : platform(o.data.empty() ? std::make_unique<HeadlessPlatform>()
                                : std::make_unique<HeadlessPlatform>(o.data)) {
    platform->set_clock_seed(o.seed);
    platform->set_month(6);
    game = std::make_unique<Game>(platform.get(), &assets);
    World& w = game->world();
    add_game_screens(*game);
    w.start_screen(kStartScreen);
    game->step();  // the start-up controller moves on after a frame
    choose_episode(o);
  }

  // The episode's saves loaded (the upgrades all owned with --upgrades all).
  void choose_episode(const Options& o) {
    GlobalState& s = game->state;
    if (s.lvl == o.episode) return;
    s.lvl = o.episode;
    if (auto* control = game->world().first<objControl>()) control->loadEpisode();
    if (o.all_upgrades) own_every_upgrade(s);
  }

  // Back to the menu from wherever the last run led (a new best score, an unlocked episode,
  // each shown for a second as the player would look at it), then PLAY with the run's seed.
  void start_run(const Options& o, std::uint64_t seed) {
    World& w = game->world();
    if (w.screen() != "menu") {
      // A run cut short at the frame cap is left at once.
      if (w.screen() != kRunScreen)
        for (int i = 0; i < kFramesPerSecond; ++i) game->step();
      change_room(*game, "menu");
      game->step();
    }
    choose_episode(o);
    // The run's shaft is decided by its own seed alone, as if the game had just started.
    platform->set_clock_seed(seed);
    game->random().set_seed(platform->clock_seed());
    change_room(*game, kRunScreen);
    game->step();
  }
};

RunResult play(Session& session, const Options& o, std::uint64_t seed, Costs& costs, bool shots) {
  using Clock = std::chrono::steady_clock;
  HeadlessPlatform& platform = *session.platform;
  Game& game = *session.game;
  World& w = game.world();
  session.start_run(o, seed);

  Bot bot(seed);
  RunResult result;
  bool penguin_gone = false;
  const objLevel* level = w.first<objLevel>();
  const long long run_start = costs.frames;
  while (w.screen() == "level") {
    bot.act(w, platform);
    const std::uint64_t allocations = test::allocation_count();
    platform.poll(game.input());
    const auto t0 = Clock::now();
    w.step(nullptr);
    const auto t1 = Clock::now();
    if (o.draw) {
      w.draw(game.canvas());
      platform.present(game.canvas().frame());
    }
    const auto t2 = Clock::now();
    if (o.slow_us > 0 && micros(t2 - t0) > o.slow_us)
      std::fprintf(stderr, "slow seed=%llu frame=%lld update_us=%.1f draw_us=%.1f\n",
                   static_cast<unsigned long long>(seed), costs.frames - run_start + 1,
                   micros(t1 - t0), micros(t2 - t1));
    if (const std::uint64_t n = test::allocation_count() - allocations; costs.warm && n > 0) {
      ++costs.warm_frames_allocating;
      costs.warm_frame_allocations_max = std::max(costs.warm_frame_allocations_max, n);
    }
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
      if (o.trace) print_trace(w, result.frames);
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
      result.shield_hits = level->shield_hits;
    }
    if (result.capped) break;
  }
  return result;
}

double percentile(const CostHistogram& costs, double p) { return costs.percentile(p); }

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
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    assets.load_bundled(MusicRendering::kBeforeReturning);  // no threads to make it aside
#else
    assets.load_bundled(MusicRendering::kWhenLookedUp);  // only what the runs play
#endif
  } catch (const AssetError& e) {
    std::fprintf(stderr, "autoplay: %s\n", e.what());
    return 2;
  }
  Costs costs;
  long long first_run_frames = 0;
  Session session(assets, o);
  for (int i = 0; i < o.runs; ++i) {
    const std::uint64_t seed = o.seed + std::uint64_t(i);
    costs.warm = i > 0;
    const RunResult r = play(session, o, seed, costs, i == 0 && !o.shots.empty());
    if (i == 0) first_run_frames = costs.frames;
    if (!r.unsaved.empty()) {
      std::fprintf(stderr, "autoplay: could not write \"%s\"\n", r.unsaved.c_str());
      return 1;
    }
    std::printf(
        "run episode=%d seed=%llu depth=%.0f score=%.0f kills=%.0f coins=%.0f powerups=%.0f "
        "shieldhits=%d frames=%lld end=%s%s world=%016llx\n",
        o.episode, static_cast<unsigned long long>(seed), r.depth, r.score, r.kills, r.coins,
        r.powerups, r.shield_hits, r.frames, r.end.c_str(), r.capped ? " capped=1" : "",
        static_cast<unsigned long long>(r.world.value));
    std::fflush(stdout);
  }
  const double fps = costs.seconds > 0 ? double(costs.frames) / costs.seconds : 0;
  std::printf(
      "summary runs=%d frames=%lld frames_per_second=%.0f frame_p50_us=%.1f frame_p99_us=%.1f "
      "frame_max_us=%.1f update_p99_us=%.1f draw_p99_us=%.1f peak_entities=%d\n",
      o.runs, costs.frames, fps, percentile(costs.frame_us, 50), percentile(costs.frame_us, 99),
      percentile(costs.frame_us, 100), percentile(costs.update_us, 99),
      percentile(costs.draw_us, 99), costs.peak_entities);
  std::printf("allocations warm_frames=%lld frames_allocating=%lld most_in_a_frame=%llu\n",
              costs.warm ? costs.frames - first_run_frames : 0, costs.warm_frames_allocating,
              static_cast<unsigned long long>(costs.warm_frame_allocations_max));
  if (o.max_entities > 0 && costs.peak_entities > o.max_entities) {
    std::fprintf(stderr, "autoplay: %d live entities, more than the %d allowed\n",
                 costs.peak_entities, o.max_entities);
    return 1;
  }
  return 0;
}
