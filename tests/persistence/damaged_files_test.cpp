// Damaged, cut-off, short and ill-valued save files: every loader gives a clear outcome and
// whatever the player had survives.
#include <gtest/gtest.h>

#include "persistence/base64.hpp"
#include "persistence/every_record.hpp"
#include "persistence/memory_storage.hpp"

namespace glacimo {
namespace {

std::vector<std::string_view> items_of(const std::string& text) {
  return split_items(text, nullptr);
}

TEST(DamagedFiles, UndecodableValuesGiveDefaultsAndAreKeptAsBad) {
  const std::string damaged_files[] = {
      std::string("\x01\x02\xff not an INI file at all\n", 28),
      "[B]\nA=\"other writers section\"\n",
      "[A]\nA=\"no separator here\"\n",
      "[A]\nA=\"MTAwMAM2*not*base64*\"\n",
      "[A]\nA=\"MTAwMAM2" + encode("x", 10000).substr(8) + "Q\"\n",  // a lone last character
      stored_file("no bar in this text"),
      stored_file(std::string("1|\x00|2|", 6)),
      stored_file("1|\xc3\xa9|"),  // not plain ASCII
      ini_text("MTAwMAM2" + base64_encode("not base64!")),
      // A file that is there but blank lost its record on the way.
      "",
      "\n\n",
      " \t\r\n",
      "\xEF\xBB\xBF\n",
  };
  for (const EveryRecord& record : every_record()) {
    for (const std::string& file : damaged_files) {
      MemoryStorage storage;
      storage.write(record.file, file);
      storage.write(record.file + ".bad", "an older damaged file");
      const auto [outcome, text] = record.load(storage);
      EXPECT_EQ(outcome, LoadOutcome::kDamaged) << record.file << " " << file;
      EXPECT_EQ(text, record.after_damage) << record.file;
      EXPECT_FALSE(storage.exists(record.file));
      // The older copy stays; this one is the second.
      EXPECT_EQ(storage.files[record.file + ".bad"], "an older damaged file") << record.file;
      EXPECT_EQ(storage.files[record.file + ".bad2"], file) << record.file;
    }
  }
}

TEST(DamagedFiles, NoKeyOrAnEmptyValueIsNoDamage) {
  for (const char* file : {"[A]\nA=\"\"\n", "[A]\nA=\n", "; nothing\n"}) {
    for (const EveryRecord& record : every_record()) {
      MemoryStorage storage;
      storage.write(record.file, file);
      EXPECT_EQ(record.load(storage).first, LoadOutcome::kMissing) << record.file << file;
      EXPECT_FALSE(storage.exists(record.file + ".bad"));
      EXPECT_EQ(storage.files[record.file], file);
    }
  }
}

// Damaged again and again, a file keeps its copies numbered from the oldest: after the fifth
// the oldest is dropped. The same contents are kept once, however often they are met.
TEST(DamagedFiles, EachDamageIsKeptAndTheOldestCopyGoesFirst) {
  struct Case {
    std::vector<int> damages;  // the contents of each damage in turn, by number
    std::vector<int> kept;     // what .bad, .bad2 ... hold afterwards
  };
  const Case cases[] = {
      {{0}, {0}},
      {{0, 1}, {0, 1}},
      {{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
      {{0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
      {{0, 1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}},
      {{0, 1, 0, 1, 0}, {0, 1}},
      {{0, 1, 2, 3, 4, 0}, {0, 1, 2, 3, 4}},
  };
  const auto damage = [](int n) { return "[A]\nA=\"damage " + std::to_string(n) + "\"\n"; };
  for (const EveryRecord& record : every_record()) {
    for (const Case& c : cases) {
      MemoryStorage storage;
      for (const int n : c.damages) {
        storage.write(record.file, damage(n));
        ASSERT_EQ(record.load(storage).first, LoadOutcome::kDamaged);
      }
      std::string kept, expected;
      for (int k = 1; k <= kKeptAside; ++k) {
        const std::string name = kept_aside_name(record.file, ".bad", k);
        kept += storage.exists(name) ? storage.files[name] : "-\n";
        expected += k <= int(c.kept.size()) ? damage(c.kept[size_t(k - 1)]) : "-\n";
      }
      EXPECT_EQ(kept, expected) << record.file << " after " << c.damages.size();
      EXPECT_EQ(storage.files.size(), c.kept.size()) << record.file;
    }
  }
}

TEST(DamagedFiles, ARepairedFileLoadedAgainIsKeptOnce) {
  const std::vector<EveryRecord> records = every_record();
  for (const size_t r : {1, 8, 9}) {  // an upgrade record, the statistics, the settings
    const std::string first = stored_file("x|" + records[r].sample);
    const std::string second = stored_file("y|" + records[r].sample);
    MemoryStorage storage;
    storage.write(records[r].file, first);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(records[r].load(storage).first, LoadOutcome::kRepaired);
    storage.write(records[r].file, second);
    EXPECT_EQ(records[r].load(storage).first, LoadOutcome::kRepaired);
    EXPECT_EQ(storage.files[records[r].file + ".bad"], first);
    EXPECT_EQ(storage.files[records[r].file + ".bad2"], second);
    EXPECT_EQ(storage.files.size(), 3u) << records[r].file;
  }
}

TEST(DamagedFiles, AnUnusableItemTakesItsFieldsDefaultAndTheRestLoad) {
  const std::vector<std::string> not_numbers = {"",    "x",     "1,5",    "0x10",   "inf", "-inf",
                                                "nan", "1e400", "-1e400", "1e-400", "--1", "++1"};
  struct Case {
    size_t record;  // index in every_record()
    size_t item;    // 0-based
    std::vector<std::string> out_of_range;
  };
  const Case cases[] = {
      {1, 1, {"2.5", "2147483648", "-2147483649", "1e10", "99999999999"}},  // an upgrade level
      {8, 3, {}},                                                           // a lifetime total
      {8, 19, {"2", "-1", "0.5"}},                                          // unlocked[2]
      {9, 0, {"1.5", "-0.25"}},                                             // a volume
      {9, 2, {"3", "-1", "1.5"}},                                           // the control scheme
  };
  const std::vector<EveryRecord> records = every_record();
  for (const Case& c : cases) {
    const EveryRecord& record = records[c.record];
    MemoryStorage empty;
    const std::vector<std::string_view> sample = items_of(record.sample);
    const std::string defaults_text = record.load(empty).second;
    const std::vector<std::string_view> defaults = items_of(defaults_text);
    std::vector<std::string> bad = not_numbers;
    bad.insert(bad.end(), c.out_of_range.begin(), c.out_of_range.end());
    for (const std::string& item : bad) {
      std::string text;
      for (size_t i = 0; i < sample.size(); ++i) {
        text += (i == c.item ? std::string_view(item) : sample[i]);
        text += '|';
      }
      MemoryStorage storage;
      const std::string file = stored_file(text);
      storage.write(record.file, file);
      const auto [outcome, loaded_text] = record.load(storage);
      EXPECT_EQ(outcome, LoadOutcome::kRepaired) << record.file << " '" << item << "'";
      const std::vector<std::string_view> loaded = items_of(loaded_text);
      for (size_t i = 0; i < sample.size(); ++i) {
        EXPECT_EQ(loaded[i], i == c.item ? defaults[i] : sample[i]) << record.file << " " << item;
      }
      EXPECT_EQ(storage.files[record.file], file);  // still there, and a copy kept aside
      EXPECT_EQ(storage.files[record.file + ".bad"], file);
    }
  }
}

TEST(DamagedFiles, AShortRecordKeepsDefaultsForTheMissingFields) {
  const std::vector<EveryRecord> records = every_record();
  for (const size_t r : {1, 8, 9}) {
    MemoryStorage empty;
    const std::string defaults_text = records[r].load(empty).second;
    const std::vector<std::string_view> defaults = items_of(defaults_text);
    const std::vector<std::string_view> sample = items_of(records[r].sample);
    for (size_t present = 1; present < sample.size(); ++present) {
      std::string text;
      for (size_t i = 0; i < present; ++i) text += std::string(sample[i]) + "|";
      MemoryStorage storage;
      storage.write(records[r].file, stored_file(text));
      const auto [outcome, loaded_text] = records[r].load(storage);
      EXPECT_EQ(outcome, LoadOutcome::kLoaded);
      const std::vector<std::string_view> loaded = items_of(loaded_text);
      for (size_t i = 0; i < sample.size(); ++i) {
        std::string_view expected = i < present ? sample[i] : defaults[i];
        // Statistics without the played1_2 flag are older ones: best[1] takes bestscore.
        if (r == 8 && i == 21 && present < 26) expected = present > 1 ? sample[1] : defaults[1];
        EXPECT_EQ(loaded[i], expected) << records[r].file << present;
      }
      EXPECT_FALSE(storage.exists(records[r].file + ".bad"));
    }
  }
}

// A file cut off anywhere loads as damaged (and is kept aside) or gives each field either its
// stored value or its default; a cut inside the record text is kept aside as well.
TEST(DamagedFiles, ACutOffFileLoadsWhatSurvives) {
  for (const EveryRecord& record : every_record()) {
    MemoryStorage whole;
    const std::string file = stored_file(record.sample);
    whole.write(record.file, file);
    const std::string stored_text = record.load(whole).second;
    MemoryStorage empty;
    const std::string defaults_text = record.load(empty).second;
    const std::vector<std::string_view> stored = items_of(stored_text);
    const std::vector<std::string_view> defaults = items_of(defaults_text);
    int damaged = 0, partial = 0;
    for (size_t length = 0; length < file.size(); ++length) {
      MemoryStorage storage;
      const std::string cut = file.substr(0, length);
      storage.write(record.file, cut);
      const auto [outcome, text] = record.load(storage);
      if (outcome == LoadOutcome::kMissing) {  // cut right after "A=": an empty value
        EXPECT_EQ(cut, "[A]\nA=");
        EXPECT_EQ(text, defaults_text);
        continue;
      }
      if (outcome == LoadOutcome::kDamaged) {
        ++damaged;
        EXPECT_EQ(storage.files[record.file + ".bad"], cut);
        EXPECT_EQ(text, record.after_damage);
        continue;
      }
      partial += outcome == LoadOutcome::kRepaired;
      if (outcome == LoadOutcome::kRepaired) {
        EXPECT_EQ(storage.files[record.file + ".bad"], cut);
      }
      const std::vector<std::string_view> loaded = items_of(text);
      ASSERT_EQ(loaded.size(), stored.size());
      // A file that lost its end is no older record: the statistics' format flags it lost are
      // taken as set, as the whole file has them.
      for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_TRUE(loaded[i] == stored[i] || loaded[i] == defaults[i])
            << record.file << " cut at " << length << " item " << i << ": " << loaded[i];
        if (record.file == kStatsFile && (i == 25 || i == 26)) {
          EXPECT_EQ(loaded[i], "1") << length;
        }
      }
    }
    EXPECT_GT(damaged, 0) << record.file;
    EXPECT_GT(partial, 0) << record.file;
  }
}

}  // namespace
}  // namespace glacimo
