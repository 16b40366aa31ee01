// The stored-value encoding: base64, the random prefix, the separator and the dropped "=".
#include "persistence/codec.hpp"

#include <gtest/gtest.h>

#include "persistence/base64.hpp"
#include "persistence/every_record.hpp"
#include "persistence/memory_storage.hpp"

namespace glacimo {
namespace {

// The last row has bytes above 0x7f, so sign extension of a signed char would show, and it pins
// "/" as the character for 63.
TEST(Base64, StandardVectorsBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe", "//4="},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(base64_encode(bytes), text);
    EXPECT_EQ(base64_decode(text), bytes) << text;
  }
}

// Short padding has to be accepted because encode drops a "=": the body TVh3d2ZEQjg is 11
// characters, not 12.
TEST(Base64, DecodingAcceptsShortPaddingAndRejectsTheRest) {
  EXPECT_EQ(base64_decode("Zg="), "f");
  EXPECT_EQ(base64_decode("Zg"), "f");
  EXPECT_EQ(base64_decode("Zm8"), "fo");
  // In "Zh==" the h is 33, binary 100001; one byte uses only its top two bits, so the low four
  // must be zero.
  const char* rejected[] = {
      "Z",     "Zm9vY",  "Zg===", "Zm8==", "Zm9v=", "Zm=9v",
      "Zm 9v", "Zm9v\n", "Zm-v",  "Zh==",  "Zm9="};  // the last two: stray low bits
  for (const char* text : rejected) EXPECT_EQ(base64_decode(text), std::nullopt) << text;
}

// The text becomes MXwwfDB8, then TVh3d2ZEQjg= on the second pass; without its "=" it follows the
// prefix MTAwMA and the separator M2.
TEST(Codec, WorkedExample) {
  EXPECT_EQ(encode("1|0|0|", 10000), "MTAwMAM2TVh3d2ZEQjg");
  EXPECT_EQ(decode("MTAwMAM2TVh3d2ZEQjg"), "1|0|0|");
}

TEST(Codec, EveryPrefixNumberGivesAPrefixWithoutTheSeparator) {
  int long_prefixes = 0;
  for (int n = 10000; n <= 20000; ++n) {
    const std::string value = encode("7|", n);
    const size_t separator = value.find("M2");
    // Digits 3 and 6 in these places put "M2" inside the prefix's own base64. It is written there
    // as the four characters NnM8, so the separator moves from 6 to 8. Only 13600 to 13699
    // qualify, hence the count of 100.
    const bool second_and_third_are_3_6 = n / 1000 % 10 == 3 && n / 100 % 10 == 6;
    ASSERT_EQ(separator, second_and_third_are_3_6 ? 8u : 6u) << n << " " << value;
    long_prefixes += separator == 8;
    ASSERT_EQ(decode(value), "7|") << n;
  }
  EXPECT_EQ(long_prefixes, 100);
  EXPECT_EQ(encode("7|", 13600).substr(0, 10), "MTNnM8MAM2");  // base64 "13600" is MTM2MDA=
}

TEST(Codec, OnlyTheFirstPaddingCharacterIsDropped) {
  struct Case {
    const char* text;
    const char* body;  // base64 of base64 of the text, first "=" dropped
  };
  const Case cases[] = {
      {"12|34|56|", "TVRKOE16UjhOVFo4"},  // no padding: unchanged
      {"1|0|0|", "TVh3d2ZEQjg"},          // one "=": none left
      {"12|", "TVRKOA="},                 // two "=": one left
  };
  for (const Case& c : cases) {
    const std::string value = encode(c.text, 12345);
    EXPECT_EQ(value.substr(value.find("M2") + 2), c.body) << c.text;
    EXPECT_EQ(decode(value), c.text);
  }
}

// Decoding must split at the first "M2", here at index 6; the body's own is at 12.
TEST(Codec, AnM2InTheBodyIsHarmless) {
  const std::string value = encode("0|7|0|", 10000);
  EXPECT_EQ(value, "MTAwMAM2TUh3M2ZEQjg");  // the body holds "M2" too
  EXPECT_EQ(decode(value), "0|7|0|");
}

TEST(Codec, TwoSavesOfOneRecordDifferAndLoadAlike) {
  // Both saves draw from one generator, so the second gets a later number; reseeding between them
  // would make the files equal.
  Random random(3);
  for (const EveryRecord& record : every_record()) {
    MemoryStorage first, second;
    ASSERT_TRUE(record.save(first, random, 42));
    ASSERT_TRUE(record.save(second, random, 42));
    EXPECT_NE(first.files[record.file], second.files[record.file]) << record.file;
    const auto [outcome, text] = record.load(first);
    EXPECT_EQ(outcome, LoadOutcome::kLoaded);
    EXPECT_EQ(record.load(second), std::pair(outcome, text)) << record.file;
  }
}

// The first two have no separator and the third has characters outside the alphabet. The last two
// have bodies ending in stray low bits.
TEST(Codec, ValuesThatDoNotDecode) {
  for (const char* value : {"", "MTAwMA", "MTAwMAM2!!!!", "MTAwMAM2TVh3d2ZEQj", "M2M2"}) {
    EXPECT_EQ(decode(value), std::nullopt) << value;
  }
}

}  // namespace
}  // namespace glacimo
