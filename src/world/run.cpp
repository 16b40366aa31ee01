#include "world/run.hpp"

#include "engine/world.hpp"

namespace glacimo {

objRun* find_run(const Entity& any) { return any.world().first_alive<objRun>(); }

double run_time_bonus(const Entity& any) {
  const RunStats* s = run_stats(any);
  return s != nullptr ? s->time * 0.001 : 0;
}

}  // namespace glacimo
