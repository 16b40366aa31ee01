// Another copy of the game, in its own process, holding a save folder until the test ends: what
// a second start of the program on the same folder does to the first one's saves.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/game_fixture.hpp"

namespace glacimo::test {

class OtherCopy {
 public:
  explicit OtherCopy(const std::string& folder) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      ::alarm(120);
      GameFixture f(folder);
      f.start();
      const char held = f.storage().holds_folder() ? 1 : 0;
      if (::write(ready[1], &held, 1) != 1) ::_exit(1);
      char c;
      while (::read(go[0], &c, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char held = 0;
    held_ = ::read(ready[0], &held, 1) == 1 && held == 1;
    ::close(ready[0]);
  }
  ~OtherCopy() {
    if (pid_ <= 0) return;
    ::close(go_);
    ::waitpid(pid_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool held_ = false;
};

}  // namespace glacimo::test
