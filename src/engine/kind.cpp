// The registry of entity kinds.
#include "engine/kind.hpp"

#include <cstdio>
#include <cstdlib>

#include "engine/entity.hpp"

namespace glacimo {

// Holds the one list of kinds, built on the first call, so kinds registering themselves before
// main find it ready whatever order they run in.
KindRegistry& KindRegistry::instance() {
  static KindRegistry registry;
  return registry;
}

const KindInfo* KindRegistry::find(std::string_view name) const {
  for (const auto& k : kinds_)
    if (k->name == name) return k.get();
  return nullptr;
}

KindInfo& KindRegistry::add(std::string name, const KindInfo* base,
                            std::unique_ptr<Entity> (*make)()) {
  if (find(name) != nullptr) {
    std::fprintf(stderr, "glacimo: the kind %s is registered twice\n", name.c_str());
    std::abort();
  }
  // Ids index the ancestry bitset, so the last one allowed is 511.
  if (kinds_.size() >= size_t(kMaxKinds)) {
    std::fprintf(stderr, "glacimo: more than %d kinds; raise kMaxKinds\n", kMaxKinds);
    std::abort();
  }
  auto info = std::make_unique<KindInfo>();
  info->name = std::move(name);
  info->id = static_cast<int>(kinds_.size());
  info->base = base;
  info->make = make;
  info->lineage.push_back(info->id);
  info->ancestry.set(size_t(info->id));
  // The base's handlers are copied as they stand now, so its own must be declared first. With id 5
  // and base lineage {2, 0}, lineage becomes {5, 2, 0}.
  if (base != nullptr) {
    info->touches = base->touches;
    info->lineage.insert(info->lineage.end(), base->lineage.begin(), base->lineage.end());
    info->ancestry |= base->ancestry;
  }
  // Growing the vector moves only the pointers, so KindInfo addresses stay valid.
  kinds_.push_back(std::move(info));
  return *kinds_.back();
}

}  // namespace glacimo
