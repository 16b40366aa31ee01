// The tools' strict reading of numbers, flag values and output files.
#include "cli_args.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "platform/headless/temp_folder.hpp"

namespace glacimo::cli {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

TEST(ReadWhole, IntsInRangeAndWhyOthersAreNot) {
  struct Case {
    const char* text;
    int lo, hi;
    int value;        // when `why` is empty
    const char* why;  // the reason given, empty for a good number
  };
  // The wording of a range error depends on the bounds: 1..4 names both ends, while a range ending
  // at the type's largest value names only the side that was passed. Big inputs are picked so that
  // wrapping would show: 4294967297 is 2^32 + 1, which cut to 32 bits is 1 and would pass as in
  // range. "--5" gets a range that holds both 5 and -5, so only its spelling can fail it.
  const Case cases[] = {
      {"3", 1, 4, 3, ""},
      {"1", 1, 4, 1, ""},
      {"4", 1, 4, 4, ""},
      {"007", 0, kIntMax, 7, ""},
      {"-12", -20, 20, -12, ""},
      {"2147483647", 0, kIntMax, kIntMax, ""},
      {"-2147483648", kIntMin, kIntMax, kIntMin, ""},
      {"0", 0, kIntMax, 0, ""},
      {"5", 1, 4, 0, "\"5\" is not in 1..4"},
      {"0", 1, 4, 0, "\"0\" is not in 1..4"},
      {"0", 1, kIntMax, 0, "\"0\" is less than 1"},
      {"-3", 0, kIntMax, 0, "\"-3\" is less than 0"},
      // Too big for an int: no wrapping round to a small number.
      {"4294967297", 1, kIntMax, 0, "\"4294967297\" is more than 2147483647"},
      {"2147483648", 1, kIntMax, 0, "\"2147483648\" is more than 2147483647"},
      {"-99999999999", 1, kIntMax, 0, "\"-99999999999\" is less than 1"},
      {"10x", 1, kIntMax, 0, "\"10x\" is not a whole number"},
      {"x10", 1, kIntMax, 0, "\"x10\" is not a whole number"},
      {"1.5", 1, kIntMax, 0, "\"1.5\" is not a whole number"},
      {"1e3", 1, kIntMax, 0, "\"1e3\" is not a whole number"},
      {"0x10", 1, kIntMax, 0, "\"0x10\" is not a whole number"},
      {"+5", 1, kIntMax, 0, "\"+5\" is not a whole number"},
      {" 5", 1, kIntMax, 0, "\" 5\" is not a whole number"},
      {"5 ", 1, kIntMax, 0, "\"5 \" is not a whole number"},
      {"-", 1, kIntMax, 0, "\"-\" is not a whole number"},
      {"--5", -9, 9, 0, "\"--5\" is not a whole number"},
      {"", 1, kIntMax, 0, "the value is empty"},
  };
  for (const Case& c : cases) {
    // No row expects -777, so a good number that was not stored shows up, and so does a bad one
    // that was.
    int out = -777;
    EXPECT_EQ(read_whole(c.text, c.lo, c.hi, out), c.why) << '"' << c.text << '"';
    EXPECT_EQ(out, *c.why ? -777 : c.value) << '"' << c.text << "\": left alone when bad";
  }
}

TEST(ReadWhole, SeedsTakeEveryUnsigned64BitNumberAndNoMore) {
  struct Case {
    const char* text;
    std::uint64_t value;
    const char* why;
  };
  // The same trap at 64 bits: 2^64 would wrap to 0, and -(2^64 + 1) to 2^64 - 1, the largest seed.
  // "-0" passes because its value is 0, so the minus sign alone is no reason to refuse.
  const Case cases[] = {
      {"0", 0, ""},
      {"18446744073709551615", kU64Max, ""},
      {"9223372036854775808", std::uint64_t(1) << 63, ""},  // beyond a signed 64-bit number
      {"-0", 0, ""},
      {"18446744073709551616", 0, "\"18446744073709551616\" is more than 18446744073709551615"},
      {"99999999999999999999999", 0,
       "\"99999999999999999999999\" is more than 18446744073709551615"},
      {"-1", 0, "\"-1\" is less than 0"},  // not 2^64-1
      {"-18446744073709551617", 0, "\"-18446744073709551617\" is less than 0"},
      {"12seeds", 0, "\"12seeds\" is not a whole number"},
      {"", 0, "the value is empty"},
  };
  for (const Case& c : cases) {
    // Bad rows carry the value 0, so starting from 42 tells an untouched result from one that was
    // zeroed.
    std::uint64_t out = 42;
    EXPECT_EQ(read_whole<std::uint64_t>(c.text, 0, kU64Max, out), c.why) << c.text;
    EXPECT_EQ(out, *c.why ? 42 : c.value) << c.text;
  }
  std::uint64_t out = 0;
  EXPECT_EQ(read_whole<std::uint64_t>("0", 1, 10, out), "\"0\" is not in 1..10");
  EXPECT_EQ(read_whole<std::uint64_t>("-5", 1, kU64Max, out), "\"-5\" is less than 1");
}

// Runs Args over a command line, as a tool's main would.
struct Line {
  // Owns the characters that argv points into, so it must not change once argv is filled.
  std::vector<std::string> words;
  std::vector<char*> argv;
  // The words are moved in before the pointers are taken; pointers into the parameter could
  // dangle, as short strings may live inside the string object itself.
  explicit Line(std::vector<std::string> w) : words(std::move(w)) {
    for (std::string& s : words) argv.push_back(s.data());
  }
  // A copied argv would still point into the first object's words.
  Line(const Line&) = delete;
  Args args() { return Args(int(argv.size()), argv.data()); }
};

// Gives the message of the UsageError that read throws, or an empty string when it throws none;
// another kind of exception passes through and fails the test. The temporary Line lives until the
// caller's full expression ends, so argv stays valid throughout.
std::string usage_error(Line&& line, const std::function<void(Args&)>& read) {
  Args args = line.args();
  try {
    read(args);
  } catch (const UsageError& e) {
    return e.what();
  }
  return "";
}

TEST(Args, FlagValuesArePresentNotEmptyAndNotTheNextFlag) {
  Line good({"tool", "--runs", "12", "--shots", "a b"});
  Args args = good.args();
  // next() starts after the program's name and must take the flag before its value is read.
  // whole() then uses up "12", which is why the following next() gives "--shots".
  ASSERT_EQ(args.next(), "--runs");
  EXPECT_EQ(args.whole("--runs", 1, 4000), 12);
  ASSERT_EQ(args.next(), "--shots");
  EXPECT_EQ(args.value("--shots"), "a b");
  EXPECT_TRUE(args.done());

  // The upper bound is the largest int, so "-2" is reported as less than 1. It reaches the number
  // check at all because one dash does not make it an option, as the two of "--seed" do.
  auto read_runs = [](Args& a) {
    a.next();
    a.whole("--runs", 1, kIntMax);
  };
  EXPECT_EQ(usage_error(Line({"tool", "--runs"}), read_runs), "--runs: the value is missing");
  EXPECT_EQ(usage_error(Line({"tool", "--runs", ""}), read_runs), "--runs: the value is empty");
  EXPECT_EQ(usage_error(Line({"tool", "--runs", "--seed", "4"}), read_runs),
            "--runs: the value is missing (\"--seed\" is the next option)");
  EXPECT_EQ(usage_error(Line({"tool", "--runs", "10x"}), read_runs),
            "--runs: \"10x\" is not a whole number");
  EXPECT_EQ(usage_error(Line({"tool", "--runs", "-2"}), read_runs),
            "--runs: \"-2\" is less than 1");
}

TEST(CannotWrite, NamesTheReasonAndLeavesNoFileBehind) {
  TempFolder dir;
  const std::string good = dir.path() + "/shot.png";
  EXPECT_EQ(cannot_write(good), "");
  // This has to run before the "old" file is made below, as it expects nothing at all in the
  // folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the trial file was left behind";

  // A file already there is replaced later, so it does not stand in the way.
  std::ofstream(good) << "old";
  // The stream above was a temporary, so the file is already written and closed here.
  EXPECT_EQ(cannot_write(good), "");

  const std::string missing = dir.path() + "/no/such/folder/shot.png";
  EXPECT_EQ(cannot_write(missing), "cannot write \"" + missing + "\": its folder does not exist");
  EXPECT_EQ(cannot_write(dir.path()), "cannot write \"" + dir.path() + "\": it is a folder");
  EXPECT_EQ(cannot_write(""), "the file name is empty");
  // Under a file rather than a folder.
  EXPECT_NE(cannot_write(good + "/inside.png").find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace glacimo::cli
