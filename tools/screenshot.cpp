// Plays the game headless with a scripted input and writes the frame at the end as a PNG, for
// looking at screens without a window:
//   build/screenshot OUT.png FRAMES ["SCRIPT"]
// where SCRIPT is the headless platform's script form, e.g. "400 tap enter; 420 tap back".
// FRAMES is at least 1. A bad FRAMES, a malformed or empty SCRIPT, an unknown option or an
// OUT.png that cannot be written stops the program with exit status 2 before it plays; a PNG
// that fails to be written at the end gives exit status 1.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "cli_args.hpp"
#include "engine/assets/assets.hpp"
#include "engine/gfx/canvas.hpp"
#include "frame/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "screens/screen_table.hpp"

namespace {

constexpr const char* kUsage = "screenshot OUT.png FRAMES [\"SCRIPT\"]";

struct Options {
  std::string out;
  std::uint64_t frames = 0;
};

// Reads the command line and schedules the script's input; throws cli::UsageError on anything
// it cannot use.
Options parse(int argc, char** argv, glacimo::HeadlessPlatform& platform) {
  using glacimo::cli::Args;
  Args args(argc, argv);
  std::string_view given[3];
  int count = 0;
  while (!args.done()) {
    const std::string_view a = args.next();
    // The tool has no options, so anything like one is a mistake ("-5" frames is a bad number).
    if (a.starts_with("--") || (count == 0 && a.starts_with("-")))
      Args::fail("\"" + std::string(a) + "\"", "unknown option");
    if (count == 3) Args::fail("\"" + std::string(a) + "\"", "one argument too many");
    given[count++] = a;
  }
  if (count < 2) Args::fail(count == 0 ? "OUT.png" : "FRAMES", "missing");

  Options o;
  o.out = given[0];
  // At least one frame, or there is no picture to write.
  if (std::string why = glacimo::cli::read_whole<std::uint64_t>(
          given[1], 1, std::numeric_limits<std::uint64_t>::max(), o.frames);
      !why.empty())
    Args::fail("FRAMES", why);
  if (count == 3) {
    if (std::string why = platform.schedule_script(given[2]); !why.empty())
      Args::fail("SCRIPT", why);
    if (platform.script_done()) Args::fail("SCRIPT", "has no items");
  }
  if (std::string why = glacimo::cli::cannot_write(o.out); !why.empty()) Args::fail("OUT.png", why);
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace glacimo;
  HeadlessPlatform platform;
  Options o;
  try {
    o = parse(argc, argv, platform);
  } catch (const cli::UsageError& e) {
    return cli::report_usage("screenshot", kUsage, e);
  }
  Assets assets;
  try {
    assets.load_bundled();
  } catch (const AssetError& e) {
    std::fprintf(stderr, "screenshot: %s\n", e.what());
    return 1;
  }
  Game game(&platform, &assets);
  add_game_screens(game);
  game.world().start_screen(kStartScreen);
  for (std::uint64_t i = 0; i < o.frames && game.step(); ++i) {
  }
  if (platform.last_frame().empty()) {
    std::fprintf(stderr, "screenshot: the script quit before the game showed a frame\n");
    return 1;
  }
  if (!save_png(platform.last_frame(), o.out)) {
    std::fprintf(stderr, "screenshot: could not write \"%s\"\n", o.out.c_str());
    return 1;
  }
  std::printf("%s after %llu frames on \"%s\"\n", o.out.c_str(),
              static_cast<unsigned long long>(game.frame()), game.world().screen().c_str());
  return 0;
}
