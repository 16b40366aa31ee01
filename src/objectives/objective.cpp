#include "objectives/objective.hpp"

#include <algorithm>

#include "engine/world.hpp"
#include "frame/game.hpp"

namespace glacimo {

void objObjective::updateProgress() { progress_target = std::min(progress_max, progress_target); }

StoredSlots stored_objective_slots(Game& game) {
  StoredSlots slots;
  const World& w = game.world();
  for (size_t i = 0; i < slots.size(); ++i) {
    const Entity* e = w.resolve(game.state.objective[i]);
    if (e == nullptr || !e->alive() || !e->is<objObjective>()) continue;
    const auto& o = static_cast<const objObjective&>(*e);
    if (!o.save) continue;
    slots[i] = StoredObjective{o.kind().name, o.tier, o.progress_target};
  }
  return slots;
}

void save_objectives_record(Game& game) {
  if (!game.has_platform()) return;
  save_objectives(game.state, game.platform().storage(), game.random(),
                  stored_objective_slots(game));
}

void remove_all_objectives(Game& game) {
  game.world().each_alive<objObjective>([](objObjective& o) { o.destroy(); });
}

}  // namespace glacimo
