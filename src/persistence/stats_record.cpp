// The 27 statistics fields in their stored order, the balances and the calendar unlocks.
#include "persistence/stats_record.hpp"

#include <array>
#include <limits>
#include <span>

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
constexpr size_t kFlagsAt = 25;  // played1_2 and played1_3, the last two

constexpr int kOctober = 10;
constexpr int kDecember = 12;

}  // namespace

double& episode_balance(SavedState& state, int lvl) {
  double SavedState::*field = lvl >= 0 && lvl <= 4 ? state.balance_field[size_t(lvl)] : nullptr;
  return state.*(field != nullptr ? field : &SavedState::coins);
}

std::span<const Field> stats_fields() { return kFields; }

void default_stats(SavedState& state) {
  apply_defaults(kFields, state);
  state.currency = 0;
}

LoadOutcome load_stats(SavedState& state, Storage& storage, int month) {
  default_stats(state);
  const StoredRecord stored = read_stored_record(storage, kStatsFile);
  const LoadOutcome read = stored.outcome;
  bool usable = true;
  if (read == LoadOutcome::kLoaded) {
    bool cut_off = false;
    const std::vector<std::string_view> items = stored_items(stored, &cut_off);
    const std::span<const Field> fields(kFields);
    usable = read_fields(fields.first(kFlagsAt), items, state);
    // A flag the file does not tell (its item unusable, or lost with the end of a cut-off
    // file) is taken as set. Only a record that ends whole before its flags is an older one.
    for (size_t at = kFlagsAt; at < fields.size(); ++at) {
      const bool stored_item = at < items.size();
      const bool told =
          stored_item ? read_fields(fields.subspan(at, 1), std::span(items).subspan(at, 1), state)
                      : !cut_off;
      if (!told) fields[at].set(state, 1);
      usable &= told || !stored_item;
    }
    usable &= !cut_off;
    state.currency = episode_balance(state, state.lvl);
  } else if (read == LoadOutcome::kDamaged || read == LoadOutcome::kUnreadable) {
    // The flags say which older layouts the other files hold and whether start-up clears the
    // objectives; a damaged record tells neither, and its defaults (both 0) would have the
    // other records read shifted and the objectives cleared. The player's other files are of
    // the current layouts.
    state.played1_2 = true;
    state.played1_3 = true;
  }
  const LoadOutcome outcome = finish_load(state, storage, kStatsFile, stored, usable);
  state.loads.stats = outcome;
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
  std::string& text = record_text_buffer();
  append_fields(text, kFields, state);
  return write_stored_record(storage, kStatsFile, text, random);
}

std::string stats_record_text(const SavedState& state) {
  std::string text;
  append_fields(text, kFields, state);
  return text;
}

}  // namespace glacimo
