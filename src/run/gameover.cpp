#include "run/gameover.hpp"

#include <algorithm>
#include <optional>

#include "engine/world.hpp"
#include "frame/assist.hpp"
#include "frame/game.hpp"
#include "objectives/objective.hpp"
#include "persistence/objectives_record.hpp"
#include "persistence/stats_record.hpp"
#include "persistence/upgrade_record.hpp"
#include "run/daily.hpp"
#include "run/level.hpp"
#include "run/replay.hpp"
#include "run/skull.hpp"

namespace glacimo {

void objGameover::on_create() {
  visible = false;
  Game& g = game(*this);
  GlobalState& s = g.state;
  objLevel* run = find_level(*this);
  if (run == nullptr) return;
  objLevel& L = *run;

  // A replay counts for nothing: it only notes where it ended, and closes.
  if (g.run_kind == RunKind::Replay) {
    book_replay(g, L);
    world().create<objSkull>();
    return;
  }

  // The run into the lifetime totals.
  s.currency += L.coins;
  s.coinsadd = L.coins;
  if (L.points > s.bestscore) s.bestscore = L.points;
  if (L.lvl >= 1 && L.lvl <= 4 && L.points > s.best[size_t(L.lvl)]) {
    s.best[size_t(L.lvl)] = L.points;
    s.newbestscore = true;
  }
  if (L.distance > s.bestdistance) s.bestdistance = L.distance;
  s.totaldistance += L.distance;
  s.totalgames += 1;
  s.gamesthissession += 1;
  s.totalscore += L.points;
  s.totaltime += L.time;
  s.totalkills += L.kills;
  s.totalpowerups += L.powerups;
  s.totaldeaths += L.deaths;
  s.lastscore = L.points;
  s.lastdistance = L.distance;
  book_assisted_run(g);  // a run played slower is marked in the statistics

  // The distances that run to the end of the run.
  if (L.demon) L.demondistance = L.distance - L.penguindistance;
  if (L.skeleton) L.skeletondistance = L.distance - L.demondistance - L.penguindistance;
  for (double* d : {&L.distancewithoutcoin, &L.distancewithoutkill, &L.killdistance})
    if (*d == 0) *d = L.distance;

  // A run has been finished: the records are written, as one batch with the objectives' below
  // so that the death frame does not wait for the disk.
  s.played1_2 = true;
  std::optional<SaveBatch> batch;
  if (g.has_platform()) batch.emplace(g.platform().storage());
  if (g.has_platform()) {
    save_data(s, g.platform().storage(), g.random());
    save_stats(s, g.platform().storage(), g.random());
  }
  book_replay(g, L);  // the episode's best run is kept as its replay

  // The closing transition.
  world().create<objSkull>();

  // The objectives fold the run into their progress, also those a pause holds.
  world().each_alive<objObjective>([&](objObjective& o) {
    o.updateProgress();
    if (o.complete) s.gameswithoutobjective += 1;
  });
  if (s.coinsspent == 0) s.gameswithoutshop += 1;
  if (g.has_platform())
    save_objectives(s, g.platform().storage(), g.random(), stored_objective_slots(g));
  book_daily_run(g, L);
}

}  // namespace glacimo
