// The run as the shaft's entities reach it: the run statistics they add to (a plain record),
// and the few things they ask of the run controller, which derives from objRun.
#pragma once

#include <array>

#include "engine/entity.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/kind.hpp"

namespace glacimo {

struct RunStats {
  int lvl = 0;                           // the run's episode
  bool demon = false, skeleton = false;  // the penguin's afterlife form
  int timestop = 0;                      // live stop-time effects

  // Power-up pacing: rows until each power-up is due (the power-ups' table).
  double starready = 0, freezeready = 0, bubbleready = 0, magnetready = 0, bombready = 0,
         slowmoready = 0, plasmaready = 0, doublesoulsready = 0, bigrubyready = 0;

  double points = 0;
  double distance = 0;  // greatest depth, whole metres
  double coins = 0;
  double biggems = 0, bigrubies = 0, magnetcoins = 0, powerups = 0;
  double kills = 0, starkills = 0, freezekills = 0, plasmakills = 0, bombkills = 0,
         lightningkills = 0, platformkills = 0;
  double slimekills = 0, skullkills = 0, yetikills = 0, angryyetikills = 0, bluecrabkills = 0;
  double iciclekills = 0, iciclesdodged = 0, iciclesdestroyed = 0;
  double movingplatforms = 0;
  double slimesoutrun = 0;
  double killdistance = 0, distancewithoutcoin = 0, distancewithoutkill = 0;
  double bestkillcombo = 0, bestplatformcombo = 0, bestpowerupcombo = 0;
  double bubbledistance = 0, bubblestartdistance = 0;
  double penguindistance = 0, demondistance = 0, skeletondistance = 0;
  double deaths = 0;
  double time = 0;  // seconds of play since the first point

  // How the penguin's run ended, for the autoplayer and tests: the kind of its killer, and
  // whether it was lost above the view.
  const KindInfo* killer_kind = nullptr;
  bool lost_above_view = false;
  int shield_hits = 0;  // hits the penguin's shields took for it
};

class objRun : public Entity, public RunStats {
  GLACIMO_KIND(objRun, Entity)
 public:
  // Percent chance that an ice caves' platform hangs icicles under itself (the row generator
  // draws it anew now and then).
  double icicle_chance = 40;

  // The camera follows the penguin, `lock_y` below the view's top edge, for `frames` frames.
  virtual void hold_camera(double /*lock_y*/, int /*frames*/) {}
  // A reason to follow the penguin begins (a bubble, a freeze): the camera follows it while any
  // lasts.
  virtual void follow_penguin() {}
  // One reason to follow the penguin has ended.
  virtual void release_camera() {}
  // In follow mode the penguin keeps `lock_y` below the view's top edge.
  virtual void set_follow_distance(double /*lock_y*/) {}
  // The penguin is gone: the run is booked.
  virtual void book_run() {}

  // A lightning bolt's view-sized picture: one a faded bolt left, or a new one. A bolt per zap
  // would otherwise make and free a picture as large as the frame in the middle of play.
  SurfaceId take_bolt_picture(Canvas& canvas);
  // A faded bolt's picture, kept for the next bolt (freed when too many are kept).
  void keep_bolt_picture(Canvas& canvas, SurfaceId picture);

  void on_destroy() override { free_bolt_pictures(); }
  void on_screen_end() override { free_bolt_pictures(); }  // a derived run calls it first

 private:
  void free_bolt_pictures();
  Canvas* bolt_canvas_ = nullptr;
  std::array<SurfaceId, 4> bolt_pictures_{kNoSurface, kNoSurface, kNoSurface, kNoSurface};
};

// The run on this screen, paused or not; null outside a run.
objRun* find_run(const Entity& any);
// Its statistics; null outside a run.
inline RunStats* run_stats(const Entity& any) { return find_run(any); }
// What the time of a long run adds to an enemy's speed: 0.001 px per frame for every second of
// play; 0 outside a run.
double run_time_bonus(const Entity& any);

}  // namespace glacimo
