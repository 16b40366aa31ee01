// Opening a web address on the desktop: only addresses of the web or mail are handed on, and the
// opener gets the address as its one argument, untouched by any shell.
#include "platform/desktop/open_url.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/headless/temp_folder.hpp"

namespace glacimo {
namespace {

TEST(OpenUrl, OnlyWebAndMailAddressesAreHandedOn) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org/glacimo", true},
      {"http://example.org/?a=1&b=2", true},
      {"mailto:team@example.org", true},
      {"", false},
      {"https://", false},
      {"-https://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nrm", false},
      {"HTTPS://example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(openable_url(c.url), c.ok) << c.url;
}

TEST(OpenUrl, TheAddressReachesTheProgramAsOneArgumentAndNoShellRunsIt) {
  TempFolder folder;
  const std::string program = folder.path() + "/opener";
  const std::string out = folder.path() + "/args";
  const std::string planted = folder.path() + "/planted";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out << ".part\"\nmv \"" << out
           << ".part\" \"" << out << "\"\n";
  }
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  const std::string argument = "https://example.org/a;touch " + planted + "$(touch " + planted +
                               ")`touch " + planted + "`|x&y";
  ASSERT_TRUE(launch_detached(program, argument));
  // The program runs on its own; give it time to write what it got.
  std::string got;
  for (int i = 0; i < 500 && got.empty(); ++i) {
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    got = text.str();
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, "1\n" + argument + "\n");
  struct stat st;
  EXPECT_NE(::stat(planted.c_str(), &st), 0);
}

TEST(OpenUrl, AProgramThatIsNotThereIsReported) {
  EXPECT_FALSE(launch_detached("/nonexistent/glacimo-opener", "https://example.org"));
  EXPECT_FALSE(launch_detached("glacimo-no-such-opener", "https://example.org"));
  TempFolder folder;
  EXPECT_FALSE(launch_detached(folder.path(), "https://example.org"));  // a folder
}

}  // namespace
}  // namespace glacimo
