// Thousands of seeded random and mutated save files through every loader: each load ends in one
// of the four outcomes with the files to match, and what was loaded saves and loads back alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

#include "persistence/every_record.hpp"
#include "persistence/memory_storage.hpp"

namespace glacimo {
namespace {

// Holds 65 characters, the padding sign included; mutate_bytes draws its index with a literal 65,
// so the two must change together.
constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// Every choice comes from one seeded generator, so a run repeats exactly. Adding, dropping or
// reordering a draw changes all files made after it.
class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  // Gives 0 to n - 1, so n must be at least 1; callers indexing a string or list check that it is
  // not empty first.
  long long pick(long long n) { return random_.irandom_range(0, n - 1); }

  // A save file made one of several ways from a usable record text.
  std::string file_from(const std::string& sample) {
    switch (pick(4)) {
      case 0:
        return mutate_bytes(stored_file(sample, prefix_number()));
      case 1: {
        // Drawn in its own statement because C++ leaves the evaluation order of arguments open,
        // and mutate_items draws from the same generator.
        const int prefix = prefix_number();
        return stored_file(mutate_items(sample), prefix);
      }
      case 2: {
        const std::string tail = noise(kBase64, 60);
        // The container stays whole and the first eight encoded characters are real, so the damage
        // lies in the encoded text behind them.
        return ini_text(encode(sample, prefix_number()).substr(0, 8) + tail);
      }
      default: {
        // Half of these files carry a section and key, so that the raw bytes arrive as a value;
        // the others are bare bytes, possibly none.
        std::string file = pick(2) ? "[A]\nA=" : "";
        std::string bytes;
        for (long long i = pick(120); i > 0; --i) bytes += static_cast<char>(pick(256));
        return file + bytes;
      }
    }
  }

 private:
  int prefix_number() { return static_cast<int>(random_.irandom_range(10000, 20000)); }

  std::string noise(std::string_view alphabet, long long max_length) {
    std::string text;
    for (long long i = pick(max_length + 1); i > 0; --i) {
      text += alphabet[static_cast<size_t>(pick(static_cast<long long>(alphabet.size())))];
    }
    return text;
  }

  std::string mutate_bytes(std::string file) {
    // Stops early once the file is empty, which a truncation at position 0 causes, as no position
    // is left to pick.
    for (long long ops = 1 + pick(3); ops > 0 && !file.empty(); --ops) {
      const size_t at = static_cast<size_t>(pick(static_cast<long long>(file.size())));
      switch (pick(6)) {
        case 0:
          file[at] = static_cast<char>(pick(256));
          break;
        case 1:
          file[at] = kBase64[static_cast<size_t>(pick(65))];
          break;
        case 2:
          file.erase(at, static_cast<size_t>(1 + pick(6)));
          break;
        case 3:
          file.insert(at, noise(kBase64, 6));
          break;
        case 4:
          file.insert(at, "M2");
          break;
        default:
          file.resize(at);
      }
    }
    return file;
  }

  // Edits the record text before it is encoded, so the damage sits in the items and not in the
  // container around them.
  std::string mutate_items(const std::string& text) {
    static const char* const kTokens[] = {
        "",     "x",     "-0",     "2.5",  "+3",  " 4 ",        "1e400",       "-1e400",
        "nan",  "inf",   "1e-400", "0x10", "1,2", "2147483648", "-2147483649", "a,b;1,2,3;4,5,6",
        "9e15", "0.1e1", "1e",     ".5",   "5.",  "obj_Kind",   "1;2;3",       "1,2,3"};
    std::vector<std::string> items;
    for (const std::string_view item : split_items(text, nullptr)) items.emplace_back(item);
    for (long long ops = 1 + pick(3); ops > 0 && !items.empty(); --ops) {
      const size_t at = static_cast<size_t>(pick(static_cast<long long>(items.size())));
      switch (pick(4)) {
        case 0:
          items[at] = kTokens[pick(std::size(kTokens))];
          break;
        case 1:
          items.erase(items.begin() + static_cast<long>(at));
          break;
        case 2:
          // Doubles an item, which moves all later ones up a place; vector::insert allows the
          // source to be an element of the same vector.
          items.insert(items.begin() + static_cast<long>(at), items[at]);
          break;
        default: {
          // Covers 0x20 to 0x7E, printable ASCII. That includes the | separator, so one insertion
          // can split an item in two.
          const auto c = static_cast<char>(0x20 + pick(95));
          const auto where =
              static_cast<size_t>(pick(static_cast<long long>(items[at].size()) + 1));
          items[at].insert(where, 1, c);
        }
      }
    }
    std::string out;
    for (const std::string& item : items) out += item + "|";
    if (pick(4) == 0) out += noise("0123456789.-", 4);  // a cut-off last item
    return out;
  }

  Random random_;
};

// Runs 27 records and variants through 400 files each, 10,800 in all. Each file is loaded, its
// outcome checked against what is left in storage, then loaded again for stray values and finally
// resaved.
TEST(LoaderFuzz, EveryLoaderHandlesRandomAndMutatedFiles) {
  Mutator mutator(20240611);
  // Saving draws from its own generator, so a change in how much a save draws leaves the sequence
  // of test files as it was.
  Random random(77);
  int outcomes[5] = {};
  for (const EveryRecord& record : every_record_and_variant()) {
    const std::string bad = record.file + ".bad";
    const std::string name = record.file + " " + record.variant;
    for (int round = 0; round < 400; ++round) {
      const std::string file = mutator.file_from(record.sample);
      MemoryStorage storage;
      storage.write(record.file, file);
      // Loading can move the file away, so the second load below needs this untouched copy.
      const MemoryStorage before = storage;
      const auto [outcome, text] = record.load(storage);
      ++outcomes[static_cast<int>(outcome)];
      switch (outcome) {
        // The file was written just above, so kMissing here means one that is there but counts as
        // no save. It stays in place, and no .bad copy appears.
        case LoadOutcome::kMissing:
        case LoadOutcome::kLoaded:
          EXPECT_EQ(storage.files.size(), 1u) << name << " " << file;
          EXPECT_EQ(storage.files[record.file], file);
          break;
        // The original stays under its own name and a copy is kept beside it.
        case LoadOutcome::kRepaired:
          EXPECT_EQ(storage.files[record.file], file);
          EXPECT_EQ(storage.files[bad], file);
          break;
        case LoadOutcome::kUnreadable:  // a file in memory always reads
          ADD_FAILURE() << name << " " << file;
          break;
        // The file has moved to the .bad name, so a later load no longer finds it.
        case LoadOutcome::kDamaged:
          EXPECT_FALSE(storage.exists(record.file)) << file;
          EXPECT_EQ(storage.files[bad], file);
          break;
      }
      // Every loaded value is of its type and within its range.
      MemoryStorage again = before;
      EXPECT_EQ(record.stray(again), "") << name << " " << file;

      // What was loaded is a whole record: it saves and loads back alike.
      MemoryStorage resaved;
      // Uses the storage as the first load left it: after a damaged file the record is gone, and
      // this resaves what a load without a file gives.
      const EveryRecord::Resaved saved = record.resave(storage, resaved, random);
      if (!saved) continue;
      // A .bad file here would mean the loader objected to what the save had just written.
      EXPECT_FALSE(resaved.exists(record.file + ".bad")) << name << " " << file;
      EXPECT_EQ(saved->second, saved->first) << name << " " << file;
    }
  }
  // The files reached every outcome a file in memory can give (it always reads).
  for (const LoadOutcome o :
       {LoadOutcome::kMissing, LoadOutcome::kLoaded, LoadOutcome::kRepaired, LoadOutcome::kDamaged})
    EXPECT_GT(outcomes[static_cast<int>(o)], 0);
  // The labels go by position, so they hold only while LoadOutcome numbers these four 0 to 3 in
  // this order.
  std::printf("missing %d, loaded %d, repaired %d, damaged %d\n", outcomes[0], outcomes[1],
              outcomes[2], outcomes[3]);
}

}  // namespace
}  // namespace glacimo
