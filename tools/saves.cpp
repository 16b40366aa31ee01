// Reads and changes a save folder with the game's own loaders and writers, for trying the game
// from a given state and for checking what it stored:
//   build/glacimo_saves DIR show EPISODE            the episode's balance, money spent, games
//                                                    played and every upgrade level bought
//   build/glacimo_saves DIR balance EPISODE AMOUNT  sets the episode's balance (and marks a
//                                                    game as played, so that the shop is open)
// The desktop game keeps its saves in $XDG_DATA_HOME/glacimo (~/.local/share/glacimo).
#include <cstdio>
#include <string>

#include "cli_args.hpp"
#include "engine/random.hpp"
#include "frame/global_state.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "platform/storage.hpp"

namespace {

using namespace glacimo;

constexpr const char* kUsage =
    "glacimo_saves DIR show EPISODE | glacimo_saves DIR balance EPISODE AMOUNT";
constexpr int kMonth = 6;  // no month's unlock is granted by reading

// Loads the episode's records the way the game does; false (with a message) for a damaged one,
// which is left as it is.
bool load(GlobalState& s, Storage& storage, int lvl) {
  s.lvl = lvl;
  default_data(s);
  default_stats(s);
  if (load_data(s, storage) == LoadOutcome::kDamaged ||
      load_stats(s, storage, kMonth) == LoadOutcome::kDamaged) {
    std::fprintf(stderr, "glacimo_saves: a record in %s is damaged; the game keeps it aside\n",
                 storage.describe().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  cli::Args args(argc, argv);
  try {
    if (argc < 4) throw cli::UsageError("arguments: too few");
    const std::string folder(args.next());
    const std::string_view command = args.next();
    int lvl = 0;
    if (std::string why = cli::read_whole(args.next(), 1, 4, lvl); !why.empty())
      cli::Args::fail("EPISODE", why);
    FolderStorage storage(folder);
    GlobalState s;
    if (command == "show") {
      if (!args.done()) cli::Args::fail(args.next(), "not expected");
      if (!load(s, storage, lvl)) return 1;
      std::printf("balance %.0f\ncoinsspent %.0f\ntotalgames %.0f\n", s.currency, s.coinsspent,
                  s.totalgames);
      for (const Upgrade& u : kUpgrades)
        std::printf("%.*s %d\n", int(u.name.size()), u.name.data(), s.*(u.member));
      return 0;
    }
    if (command == "balance") {
      int amount = 0;
      if (args.done()) cli::Args::fail("AMOUNT", "missing");
      if (std::string why = cli::read_whole(args.next(), 0, 1000000000, amount); !why.empty())
        cli::Args::fail("AMOUNT", why);
      if (!args.done()) cli::Args::fail(args.next(), "not expected");
      if (!load(s, storage, lvl)) return 1;
      s.currency = amount;
      if (s.totalgames < 1) s.totalgames = 1;
      Random random(1);
      if (!save_stats(s, storage, random)) {
        std::fprintf(stderr, "glacimo_saves: cannot write the statistics in %s\n",
                     storage.describe().c_str());
        return 1;
      }
      return 0;
    }
    cli::Args::fail(command, "is no command (show, balance)");
  } catch (const cli::UsageError& e) {
    return cli::report_usage("glacimo_saves", kUsage, e);
  }
}
