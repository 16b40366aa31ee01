// The 68 upgrade fields in their stored order, and the layouts they are read in.
#include "persistence/upgrade_record.hpp"

#include <array>
#include <climits>

namespace glacimo {

namespace {

#define UPGRADE(member, fallback) \
  GLACIMO_FIELD(member, Field::Type::kInt, fallback, INT_MIN, INT_MAX)

constexpr std::array kFields = {
    UPGRADE(penguinjump, 1),
    UPGRADE(playerspeed, 0),
    UPGRADE(groundpound, 0),
    UPGRADE(penguinsmash, 0),
    UPGRADE(rechargeshield, 0),
    UPGRADE(magnetized, 0),
    UPGRADE(glacimo, 0),
    UPGRADE(redcoins, 0),
    UPGRADE(redcoinchance, 0),
    UPGRADE(redcoindistance, 0),
    UPGRADE(bluecoins, 0),
    UPGRADE(bluecoinchance, 0),
    UPGRADE(bluecoindistance, 0),
    UPGRADE(coinvalue, 1),
    UPGRADE(coinchance, 0),
    UPGRADE(stars, 1),
    UPGRADE(starduration, 0),
    UPGRADE(starfrequency, 0),
    UPGRADE(starspeed, 0),
    UPGRADE(freezes, 0),
    UPGRADE(freezeduration, 0),
    UPGRADE(freezefrequency, 0),
    UPGRADE(freezespeed, 0),
    UPGRADE(bubbles, 0),
    UPGRADE(bubbleduration, 0),
    UPGRADE(bubblefrequency, 0),
    UPGRADE(bubblespeed, 0),
    UPGRADE(magnets, 0),
    UPGRADE(magnetduration, 0),
    UPGRADE(magnetfrequency, 0),
    UPGRADE(magnetpower, 0),
    UPGRADE(hearts, 0),
    UPGRADE(shields, 0),
    UPGRADE(jumps, 0),
    UPGRADE(powerupfrequency, 0),
    UPGRADE(biggems, 0),
    UPGRADE(biggemfrequency, 0),
    UPGRADE(armour, 0),
    UPGRADE(bombs, 0),
    UPGRADE(bombfrequency, 0),
    UPGRADE(slowmo, 0),
    UPGRADE(slowmoduration, 0),
    UPGRADE(slowmofrequency, 0),
    UPGRADE(slowmospeed, 0),
    UPGRADE(demonpenguin, 0),
    UPGRADE(soulsuck, 0),
    UPGRADE(enemysouls, 0),
    UPGRADE(plasma, 0),
    UPGRADE(plasmafrequency, 0),
    UPGRADE(plasmaballs, 0),
    UPGRADE(doublesouls, 0),
    UPGRADE(doublesoulsduration, 0),
    UPGRADE(doublesoulsfrequency, 0),
    UPGRADE(demonplasma, 0),
    UPGRADE(demonarmour, 0),
    UPGRADE(plasmaspeed, 0),
    UPGRADE(skeletonpenguin, 0),
    UPGRADE(lightningkills, 0),
    UPGRADE(lightningshield, 0),
    UPGRADE(lightningshieldicicles, 0),
    UPGRADE(lightningshieldzap, 0),
    UPGRADE(lightningneeded, 0),
    UPGRADE(lightningshieldzaptime, 0),
    UPGRADE(bigrubies, 0),
    UPGRADE(bigrubydistance, 0),
    UPGRADE(bigrubychance, 0),
    UPGRADE(firerubies, 0),
    UPGRADE(firerubysize, 0),
};
#undef UPGRADE
static_assert(kFields.size() == 68);

// Fields 36 to 57 (positions counted from 1) are missing from the older layout.
constexpr size_t kOlderGapBegin = 35;
constexpr size_t kOlderGapEnd = 57;

std::span<const std::string_view> items_from(std::span<const std::string_view> items, size_t at) {
  return at < items.size() ? items.subspan(at) : std::span<const std::string_view>();
}

bool has_episode(const SavedState& state) { return state.lvl >= 1 && state.lvl <= 4; }

}  // namespace

void default_data(SavedState& state) {
  apply_defaults(kFields, state);
  state.stars = state.lvl == 4 ? 0 : 1;
}

LoadOutcome load_data(SavedState& state, Storage& storage) {
  default_data(state);
  LoadOutcome outcome = LoadOutcome::kMissing;
  if (has_episode(state)) {
    const StoredRecord stored = read_stored_record(storage, state.data_file_name[state.lvl]);
    outcome = stored.outcome;
    if (outcome == LoadOutcome::kLoaded) {
      bool cut_off = false;
      const std::vector<std::string_view> items = split_items(stored.text, &cut_off);
      const std::span<const Field> fields(kFields);
      bool usable = read_fields(fields.first(kOlderGapBegin), items, state);
      size_t at = kOlderGapBegin;
      if (state.played1_2 && state.lvl != 1) {
        usable &= read_fields(fields.subspan(kOlderGapBegin, kOlderGapEnd - kOlderGapBegin),
                              items_from(items, at), state);
        at = kOlderGapEnd;
      }
      // Otherwise fields 36 to 57 keep their defaults (all 0) and the read position stays.
      usable &= read_fields(fields.subspan(kOlderGapEnd), items_from(items, at), state);
      if (!usable || cut_off) {
        keep_copy_aside(storage, state.data_file_name[state.lvl], stored.file);
        outcome = LoadOutcome::kRepaired;
      }
    }
  }
  state.coinvalue = 1;
  state.penguinjump = 1;
  return outcome;
}

bool save_data(const SavedState& state, Storage& storage, Random& random) {
  if (!has_episode(state)) return false;
  return write_stored_record(storage, state.data_file_name[state.lvl], data_record_text(state),
                             random);
}

std::string data_record_text(const SavedState& state) {
  std::string text;
  text.reserve(kFields.size() * 3);
  append_fields(text, kFields, state);
  return text;
}

}  // namespace glacimo
