// libFuzzer target for the save files: the input is tried as a stored value, as a whole save
// file and as a record text, through decode and every loader (the statistics in every episode
// and the months that change them, the upgrade records in the older layout too). A loader that
// crashes, or leaves the files not matching its outcome, or loads a value outside its type and
// range, or loads something that does not save and load back alike, stops the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/codec.hpp"
#include "persistence/every_record.hpp"
#include "persistence/ini.hpp"
#include "persistence/memory_storage.hpp"

namespace {

using namespace glacimo;

void check(bool ok) {
  if (!ok) std::abort();
}

void load_every_record(const std::string& file) {
  static const std::vector<EveryRecord> records = every_record_and_variant();
  Random random(1);
  for (const EveryRecord& record : records) {
    MemoryStorage storage;
    storage.write(record.file, file);
    const MemoryStorage before = storage;
    const LoadOutcome outcome = record.load(storage).first;
    const std::string bad = record.file + ".bad";
    switch (outcome) {
      case LoadOutcome::kMissing:
      case LoadOutcome::kLoaded:
        check(storage.files.size() == 1 && storage.files[record.file] == file);
        break;
      case LoadOutcome::kRepaired:
        check(storage.files[record.file] == file && storage.files[bad] == file);
        break;
      case LoadOutcome::kDamaged:
        check(!storage.exists(record.file) && storage.files[bad] == file);
        break;
      case LoadOutcome::kUnreadable:  // a file in memory always reads
        check(false);
        break;
    }
    MemoryStorage again = before;
    check(record.stray(again).empty());
    storage.remove(bad);
    MemoryStorage resaved;
    const EveryRecord::Resaved saved = record.resave(storage, resaved, random);
    check(!saved || saved->first == saved->second);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (const std::optional<std::string> text = decode(input)) {
    check(decode(encode(*text, 13600)) == *text);
  }
  load_every_record(input);
  if (input.find_first_of("\"\n") == std::string::npos) load_every_record(ini_text(input));
  load_every_record(ini_text(encode(input, 10000)));
  return 0;
}
