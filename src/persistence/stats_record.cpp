// The 27 statistics fields in their stored order, the balances and the calendar unlocks.
#include "persistence/stats_record.hpp"

#include <array>
#include <limits>

namespace glacimo {

namespace {

constexpr double kHuge = std::numeric_limits<double>::max();

#define TOTAL(member) GLACIMO_FIELD(member, Field::Type::kReal, 0, -kHuge, kHuge)
#define FLAG(member, fallback) GLACIMO_FIELD(member, Field::Type::kFlag, fallback, 0, 1)

constexpr std::array kFields = {
    TOTAL(coins),         TOTAL(bestscore),
    TOTAL(bestdistance),  TOTAL(totalgames),
    TOTAL(lastdistance),  TOTAL(totaltime),
    TOTAL(totalkills),    TOTAL(totalpowerups),
    TOTAL(totaldistance), TOTAL(coinsspent),
    TOTAL(totalscore),    TOTAL(totaldeaths),
    TOTAL(lastscore),     TOTAL(objectivescompleted),
    TOTAL(gems),          TOTAL(pumpkins),
    TOTAL(snowballs),     FLAG(unlocked[1], 1),
    FLAG(unlocked[2], 0), FLAG(unlocked[3], 0),
    FLAG(unlocked[4], 0), TOTAL(best[1]),
    TOTAL(best[2]),       TOTAL(best[3]),
    TOTAL(best[4]),       FLAG(played1_2, 0),
    FLAG(played1_3, 0),
};
#undef TOTAL
#undef FLAG
static_assert(kFields.size() == 27);

constexpr int kOctober = 10;
constexpr int kDecember = 12;

}  // namespace

double& episode_balance(SavedState& state, int lvl) {
  double SavedState::*field = lvl >= 0 && lvl <= 4 ? state.balance_field[size_t(lvl)] : nullptr;
  return state.*(field != nullptr ? field : &SavedState::coins);
}

void default_stats(SavedState& state) {
  apply_defaults(kFields, state);
  state.currency = 0;
}

LoadOutcome load_stats(SavedState& state, Storage& storage, int month) {
  default_stats(state);
  const StoredRecord stored = read_stored_record(storage, kStatsFile);
  LoadOutcome outcome = stored.outcome;
  if (outcome == LoadOutcome::kLoaded) {
    bool cut_off = false;
    const std::vector<std::string_view> items = split_items(stored.text, &cut_off);
    cut_off |= stored.cut_off;
    if (!read_fields(kFields, items, state) || cut_off) {
      keep_copy_aside(storage, kStatsFile, stored.file);
      outcome = LoadOutcome::kRepaired;
    }
    state.currency = episode_balance(state, state.lvl);
  }
  // A record from before the per-episode bests gives its one best score to episode 1.
  if (!state.played1_2) state.best[1] = state.bestscore;
  state.unlocked[1] = true;
  if (month == kOctober && !state.unlocked[3]) {
    state.unlock[3] = true;
    state.newlevel = true;
  }
  if (month == kDecember && !state.unlocked[4]) {
    state.unlock[4] = true;
    state.newlevel = true;
  }
  return outcome;
}

bool save_stats(SavedState& state, Storage& storage, Random& random) {
  episode_balance(state, state.lvl) = state.currency;
  return write_stored_record(storage, kStatsFile, stats_record_text(state), random);
}

std::string stats_record_text(const SavedState& state) {
  std::string text;
  text.reserve(kFields.size() * 4);
  append_fields(text, kFields, state);
  return text;
}

}  // namespace glacimo
