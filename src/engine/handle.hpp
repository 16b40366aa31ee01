// Handles: references between entities that resolve to nothing once the entity is gone.
// A handle is a slot number and the slot's generation; removing an entity bumps the
// generation, so every old handle to it stops resolving.
#pragma once

#include <cstdint>

namespace glacimo {

struct EntityHandle {
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  std::uint32_t slot = kNoSlot;
  std::uint32_t generation = 0;

  bool is_set() const { return slot != kNoSlot; }
  void reset() { *this = {}; }
  friend bool operator==(EntityHandle, EntityHandle) = default;
};

// A handle that remembers the kind it refers to; World::get gives back a T* or nullptr.
template <typename T>
struct Ref : EntityHandle {
  Ref() = default;
  explicit Ref(EntityHandle h) : EntityHandle(h) {}
};

}  // namespace glacimo
