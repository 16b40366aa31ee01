// Each episode's objective queue: every tier-1 objective of the episode in a random order, then
// every tier-2 one, then tiers 3 and 4; once it is used up, tier-4 objectives drawn from a fixed
// fallback set. The menu takes the next objective from its head for every empty slot; the queue
// is kept in the episode's objectives record, so its order survives a restart.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "persistence/objectives_record.hpp"

namespace glacimo {

class Game;
class objObjective;
struct KindInfo;

// The kinds an episode queues at a tier (1..4), in the tables' order, each once.
std::vector<std::string_view> objective_pool(int lvl, int tier);
// What comes once the queue is used up, in every episode.
std::span<const std::string_view> fallback_objectives();

// Replaces the queue with a freshly composed one for the current episode; the slots stay.
void default_objectives(Game& game);
// The next objective of the queue (a fallback one once it is empty), made at (x, y) with its
// tier set up. A queued name that is no objective kind is passed over.
objObjective& next_objective(Game& game, double x, double y);
// An objective of a kind at a tier, set up for it.
objObjective& create_objective(Game& game, const KindInfo& kind, int tier, double x, double y);
// The stored objectives back into their slots, with their progress (the bar starts full at
// it); a slot whose kind no longer exists stays empty, to be filled from the queue.
void restore_objectives(Game& game, const StoredSlots& slots);

}  // namespace glacimo
