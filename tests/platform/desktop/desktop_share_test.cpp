// The desktop's share: the pictures folder asked of xdg-user-dir (or ~/Pictures), the picture
// copied under a name that never replaces an older one, and what the player is told.
#include "platform/desktop/desktop_share.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/headless/temp_folder.hpp"

namespace glacimo {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so comparing with non-empty text also proves
// that the file exists.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line uses the file. Existing contents are replaced.
void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Sets an environment variable for the test's length.
class EnvSet {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
  // literals.
  EnvSet(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because setenv may invalidate what getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvSet() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  // Empty when the variable was not set, in which case the destructor removes it again instead of
  // leaving an empty value.
  std::optional<std::string> old_;
};

class DesktopShareTest : public ::testing::Test {
 protected:
  // Declared before home and bin, whose paths are built from it in declaration order.
  TempFolder tmp;
  const fs::path home = fs::path(tmp.path()) / "home";
  const fs::path bin = fs::path(tmp.path()) / "bin";
  void SetUp() override {
    fs::create_directories(home);
    fs::create_directories(bin);
  }
  // A stand-in xdg-user-dir that prints `answer` (and fails when told to).
  void fake_xdg_user_dir(const std::string& answer, int exit_code = 0) {
    const fs::path script = bin / "xdg-user-dir";
    // The answer stands in single quotes, so it must not contain one itself. The file must then be
    // made executable, or the search through PATH would pass it over.
    put(script, "#!/bin/sh\necho '" + answer + "'\nexit " + std::to_string(exit_code) + "\n");
    ::chmod(script.c_str(), 0755);
  }
};

TEST_F(DesktopShareTest, ThePicturesFolderIsWhatXdgUserDirSaysElseHomePictures) {
  EnvSet h("HOME", home.string());
  // bin comes first, so the fake script is found before an installed xdg-user-dir.
  EnvSet p("PATH", bin.string() + ":/usr/bin:/bin");
  struct Case {
    const char* what;
    std::string answer;
    int exit_code;
    std::string expected;
  };
  // Only an absolute path from a successful run, other than the home folder itself, is taken. In
  // the third row the printed path is fine, but exit code 1 rules it out.
  const Case cases[] = {
      {"a folder of its own", (home / "Bilder").string(), 0, (home / "Bilder").string()},
      {"the home folder itself (none set up)", home.string(), 0, (home / "Pictures").string()},
      {"a failure", (home / "Bilder").string(), 1, (home / "Pictures").string()},
      {"not a path", "PICTURES", 0, (home / "Pictures").string()},
  };
  for (const Case& c : cases) {
    fake_xdg_user_dir(c.answer, c.exit_code);
    EXPECT_EQ(pictures_folder(), c.expected) << c.what;
  }
  fs::remove(bin / "xdg-user-dir");
  // Without the system folders in PATH, an installed xdg-user-dir cannot answer either. The
  // earlier PATH returns when this object is destroyed, before p restores the original one.
  EnvSet only_bin("PATH", bin.string());
  EXPECT_EQ(pictures_folder(), (home / "Pictures").string()) << "no xdg-user-dir";
}

TEST_F(DesktopShareTest, ACopyNeverReplacesAnOlderPictureAndMakesItsFolder) {
  const fs::path source = fs::path(tmp.path()) / "screenshot4012.png";
  put(source, "new picture");
  // Neither deep nor Pictures exists yet, so the copy has to make both levels.
  const fs::path pictures = home / "deep" / "Pictures";
  const std::string first = copy_picture(source.string(), pictures.string(), "glacimo-score");
  EXPECT_EQ(first, (pictures / "glacimo-score-1.png").string());
  // This takes the next free number, so the second copy must skip from 1 to 3.
  put(pictures / "glacimo-score-2.png", "the player's");
  const std::string third = copy_picture(source.string(), pictures.string(), "glacimo-score");
  EXPECT_EQ(third, (pictures / "glacimo-score-3.png").string());
  EXPECT_EQ(contents(third), "new picture");
  EXPECT_EQ(contents(pictures / "glacimo-score-2.png"), "the player's");
  // Nothing to copy: no file, and no folder made for it.
  EXPECT_EQ(copy_picture((fs::path(tmp.path()) / "gone.png").string(), (home / "other").string(),
                         "glacimo-score"),
            "");
  EXPECT_FALSE(fs::exists(home / "other"));
}

// The clipboard is passed as a plain function pointer, which can carry no state, so the text is
// left here for the test to read.
std::string g_clipboard;
bool take(const std::string& text) {
  g_clipboard = text;
  return true;
}
bool refuse(const std::string&) { return false; }

TEST_F(DesktopShareTest, ThePlayerIsToldWhatWasCopiedAndWhereThePictureIs) {
  EnvSet h("HOME", home.string());
  const fs::path source = fs::path(tmp.path()) / "stats.png";
  put(source, "png");
  const std::string pictures = (home / "Pictures").string();

  ShareResult r =
      share_on_desktop("I've played 3 games", source.string(), pictures, "glacimo-stats", &take);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(g_clipboard, "I've played 3 games");
  EXPECT_EQ(r.message,
            "The text is copied to the clipboard. The picture is in ~/Pictures as "
            "glacimo-stats-1.png.");
  EXPECT_EQ(contents(home / "Pictures" / "glacimo-stats-1.png"), "png");

  // An empty source means there is no picture, so the message speaks of the text alone.
  r = share_on_desktop("text", "", pictures, "glacimo-score", &refuse);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "The text could not be copied.");

  // A pictures folder that cannot be made (a file is in its way).
  put(home / "Blocked", "");
  r = share_on_desktop("text", source.string(), (home / "Blocked").string(), "glacimo-score",
                       &take);
  // ok follows the clipboard: the text was copied, so a picture that could not be placed changes
  // only the message.
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.message,
            "The text is copied to the clipboard. The picture could not be copied to ~/Blocked.");
}

}  // namespace
}  // namespace glacimo
