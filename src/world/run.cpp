#include "world/run.hpp"

#include "engine/world.hpp"

namespace glacimo {

objRun* find_run(const Entity& any) { return any.world().first_alive<objRun>(); }

}  // namespace glacimo
