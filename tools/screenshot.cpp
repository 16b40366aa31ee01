// Plays the game headless with a scripted input and writes the frame at the end as a PNG, for
// looking at screens without a window:
//   build/screenshot [--data DIR] OUT.png FRAMES ["SCRIPT"]
// where SCRIPT is the headless platform's script form, e.g. "400 tap enter; 420 tap back".
// FRAMES is at least 1. The game plays against the saves in DIR (a folder that must exist and
// take files; what the game saves lands there), else in a fresh temporary folder. A bad FRAMES,
// a malformed or empty SCRIPT, an unknown option, a DIR that cannot be used or an OUT.png that
// cannot be written stops the program with exit status 2 before it plays; a PNG that fails to be
// written at the end gives exit status 1.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "cli_args.hpp"
#include "engine/assets/assets.hpp"
#include "engine/gfx/canvas.hpp"
#include "frame/game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "screens/screen_table.hpp"

namespace {

constexpr const char* kUsage = "screenshot [--data DIR] OUT.png FRAMES [\"SCRIPT\"]";

struct Options {
  std::string out;
  std::uint64_t frames = 0;
  std::optional<std::string_view> script;
  std::optional<std::string> data;
};

// Reads the command line; throws cli::UsageError on anything it cannot use.
Options parse(int argc, char** argv) {
  using glacimo::cli::Args;
  Args args(argc, argv);
  Options o;
  std::string_view given[3];
  int count = 0;
  while (!args.done()) {
    const std::string_view a = args.next();
    if (a == "--data") {
      if (o.data) Args::fail("--data", "given twice");
      o.data = std::string(args.value("--data"));
      continue;
    }
    // Anything else like an option is a mistake ("-5" frames is a bad number).
    if (a.starts_with("--") || (count == 0 && a.starts_with("-")))
      Args::fail("\"" + std::string(a) + "\"", "unknown option");
    if (count == 3) Args::fail("\"" + std::string(a) + "\"", "one argument too many");
    given[count++] = a;
  }
  if (count < 2) Args::fail(count == 0 ? "OUT.png" : "FRAMES", "missing");

  o.out = given[0];
  // At least one frame, or there is no picture to write.
  if (std::string why = glacimo::cli::read_whole<std::uint64_t>(
          given[1], 1, std::numeric_limits<std::uint64_t>::max(), o.frames);
      !why.empty())
    Args::fail("FRAMES", why);
  if (count == 3) o.script = given[2];
  if (o.data) {
    // The folder is never made here: a mistyped path would play on fresh saves unseen.
    std::error_code ec;
    const std::string shown = "\"" + *o.data + "\"";
    if (!std::filesystem::exists(*o.data, ec)) Args::fail("--data", shown + " does not exist");
    if (!std::filesystem::is_directory(*o.data, ec))
      Args::fail("--data", shown + " is not a folder");
  }
  if (std::string why = glacimo::cli::cannot_write(o.out); !why.empty()) Args::fail("OUT.png", why);
  return o;
}

// The platform on the saves the options name, with the script's input scheduled.
std::unique_ptr<glacimo::HeadlessPlatform> make_platform(const Options& o) {
  using glacimo::cli::Args;
  auto platform = o.data ? std::make_unique<glacimo::HeadlessPlatform>(*o.data)
                         : std::make_unique<glacimo::HeadlessPlatform>();
  if (o.data) {
    const std::string problem = platform->storage().folder_problem();
    if (!problem.empty()) Args::fail("--data", "\"" + *o.data + "\" " + problem);
  }
  if (o.script) {
    if (std::string why = platform->schedule_script(*o.script); !why.empty())
      Args::fail("SCRIPT", why);
    if (platform->script_done()) Args::fail("SCRIPT", "has no items");
  }
  return platform;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace glacimo;
  Options o;
  std::unique_ptr<HeadlessPlatform> made;
  try {
    o = parse(argc, argv);
    made = make_platform(o);
  } catch (const cli::UsageError& e) {
    return cli::report_usage("screenshot", kUsage, e);
  }
  HeadlessPlatform& platform = *made;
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
