// The death screenshot: when the penguin is removed, a square cut of the rendered frame around
// it, magnified, with the game's title and the run's score written on it (objScreenshot). It
// waits as an offscreen image until the run's closing transition ends and is then saved as a
// PNG in the storage area (encoded off the game thread), where a share of the score finds it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/entity.hpp"
#include "engine/gfx/canvas.hpp"
#include "platform/storage.hpp"

namespace glacimo {

class Game;

// The rendered frame in device pixels is the view three times over (the desktop window's
// size); the cut is taken from that.
inline constexpr int kDeviceScale = 3;

// A pending screenshot, made where the penguin is: rendered at once on creation from the frame
// on the canvas (the one last drawn, with the penguin still in it) and the run's score. It is
// persistent, so that a screen change before the save never leaves its image behind; it frees
// the image when removed.
class objScreenshot : public Entity {
  GLACIMO_KIND(objScreenshot, Entity)
 public:
  static constexpr int kHalfCut = 128;  // device pixels each way from the penguin
  static constexpr int kMagnify = 3;

  // The file it is saved under.
  std::string_view filename() const { return {filename_.data(), filename_size_}; }
  // "<prefix><games><number>.png", held in the entity itself: naming it allocates nothing.
  void set_filename(std::string_view prefix, long long games, long long number);
  SurfaceId image = kNoSurface;
  // The cut in device pixels, and whether it was moved down to the top edge (a death near
  // the top of the view, drawn with the dark border and the skull).
  int cut_x = 0, cut_y = 0, cut_size = 0;
  bool top_death = false;
  double points = 0;  // the run's score written on it

  void on_create() override;
  void on_destroy() override;

 private:
  void render();
  std::array<char, 64> filename_{'s', 'c', 'r', 'e', 'e', 'n', '.', 'p', 'n', 'g'};
  size_t filename_size_ = 10;
};

// An inert marker: made while no screenshot is pending, it goes at once.
class objSnapshot : public Entity {
  GLACIMO_KIND(objSnapshot, Entity)
 public:
  void on_create() override;
};

// At the penguin's removal, before the run is booked: old pictures deleted, the screenshot
// rendered and named "screenshot" + totalgames + a number drawn from 0 to 100 + ".png", which
// becomes current_screen.
// A screenshot still pending from an earlier run is dropped unsaved.
objScreenshot& take_screenshot(Game& game, double penguin_x, double penguin_y);
// As a run begins: makes the room of the screenshot's picture ahead (its offscreen image and the
// copy that is encoded), since the first death of a session would otherwise fault in fresh pages
// in its own frame, and lists the old pictures its death will delete, since a listing waits for
// the files still being written.
void make_screenshot_room(Game& game);
// Every pending screenshot whose image still exists is written under its name; each is then
// removed. A lost image saves nothing.
void save_screenshot(Game& game);
// Saves a picture as a PNG under `name` in the storage. On the desktop its pixels are copied
// and encoded on the storage's writer thread: anything that looks at the file there waits for
// it, and a failed encoding or write shows in the storage's settle(). False if the name may not
// be written (or, saving at once, if the save failed).
bool save_picture(Storage& storage, std::string_view name, const Image& image);
// Deletes at most five of the pictures the game wrote into the storage area (the screenshots
// and the statistics picture); any other PNG there is the player's and stays.
void delete_all_screenshots(Game& game);
// A name the game writes pictures under: "<screenshot_name><digits>.png" or "stats.png".
bool is_game_picture(std::string_view screenshot_name, std::string_view file);

inline constexpr std::string_view kStatsImageFile = "stats.png";

}  // namespace glacimo
