// Entity kinds: every kind is a C++ class registered by its name with its base kind, so that
// families (a kind and every kind derived from it) can be listed without string compares in
// the frame loop, and entities can be created from a stored kind name.
//
// A kind is declared with GLACIMO_KIND in its class body:
//
//   class objCrab : public objEnemy {
//     GLACIMO_KIND(objCrab, objEnemy)
//    public:
//     static void declare_kind(KindBuilder<objCrab>& k) {          // optional
//       k.touch<objSolid, &objCrab::touch_solid>();                  // touch handlers
//     }
//     ...
//   };
//
// Touch handlers are inherited by derived kinds; a derived kind that declares a handler for
// the same other kind replaces the inherited one.
#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace glacimo {

class Entity;
struct KindInfo;

inline constexpr int kMaxKinds = 512;

using TouchFn = void (*)(Entity& self, Entity& other);

struct TouchHandler {
  const KindInfo* other = nullptr;
  TouchFn fn = nullptr;
};

struct KindInfo {
  std::string name;
  int id = -1;
  const KindInfo* base = nullptr;               // nullptr only for Entity itself
  std::unique_ptr<Entity> (*make)() = nullptr;  // nullptr for abstract kinds
  std::size_t bytes = 0;                        // an entity's size where make is set
  std::vector<TouchHandler> touches;            // own and inherited
  std::vector<int> lineage;                     // own id, then each base's up to Entity
  std::bitset<kMaxKinds> ancestry;              // the bits of lineage

  // True if this kind is `k` or derives from it.
  bool is_a(const KindInfo& k) const { return ancestry[size_t(k.id)]; }
};

class KindRegistry {
 public:
  static KindRegistry& instance();
  const KindInfo* find(std::string_view name) const;
  const KindInfo& by_id(int id) const { return *kinds_[size_t(id)]; }
  int size() const { return static_cast<int>(kinds_.size()); }

  KindInfo& add(std::string name, const KindInfo* base, std::unique_ptr<Entity> (*make)());

 private:
  std::vector<std::unique_ptr<KindInfo>> kinds_;
};

template <typename Self>
class KindBuilder {
 public:
  explicit KindBuilder(KindInfo& info) : info_(info) {}

  // While a Self overlaps an Other (or a kind derived from Other), Fn runs once per frame.
  template <typename Other, void (Self::*Fn)(Other&)>
  void touch() {
    TouchFn fn = [](Entity& self, Entity& other) {
      (static_cast<Self&>(self).*Fn)(static_cast<Other&>(other));
    };
    // A kind touching its own kind is registering right now: its info is the one at hand.
    // (A kind cannot declare a touch on a kind derived from itself.)
    const KindInfo* other = nullptr;
    if constexpr (std::is_same_v<Other, Self>) {
      other = &info_;
    } else {
      other = &Other::static_kind();
    }
    for (auto& t : info_.touches) {
      if (t.other == other) {
        t.fn = fn;
        return;
      }
    }
    info_.touches.push_back({other, fn});
  }

 private:
  KindInfo& info_;
};

namespace detail {

template <typename Self>
std::unique_ptr<Entity> make_entity() {
  return std::make_unique<Self>();
}

template <typename Self, typename Base>
const KindInfo& register_kind(const char* name) {
  static_assert(std::is_base_of_v<Base, Self>, "a kind must derive from its declared base");
  static_assert(alignof(Self) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                "entities live in pooled blocks of the heap's alignment");
  const KindInfo& base = Base::static_kind();
  std::unique_ptr<Entity> (*make)() = nullptr;
  if constexpr (!std::is_abstract_v<Self> && std::is_default_constructible_v<Self>) {
    make = &make_entity<Self>;
  }
  KindInfo& info = KindRegistry::instance().add(name, &base, make);
  if (make != nullptr) info.bytes = sizeof(Self);
  if constexpr (requires(KindBuilder<Self> & b) { Self::declare_kind(b); }) {
    KindBuilder<Self> builder(info);
    Self::declare_kind(builder);
  }
  return info;
}

}  // namespace detail

// One kind per row of a constant table (a shop's items, the objectives), each registered under
// the row's `kind` name and derived from Item, whose entity is an Item reading its row:
// Item(row, kind). kinds()[i] is row i's kind; the first call registers them all.
template <typename Item, auto& Table>
class TableKinds {
 public:
  static constexpr size_t kRows = std::size(Table);
  static const std::array<const KindInfo*, kRows>& kinds() {
    static const std::array<const KindInfo*, kRows> made = add(std::make_index_sequence<kRows>());
    return made;
  }

 private:
  template <size_t I>
  static std::unique_ptr<Entity> make() {
    return std::make_unique<Item>(Table[I], *kinds()[I]);
  }
  template <size_t... I>
  static std::array<const KindInfo*, kRows> add(std::index_sequence<I...>) {
    const KindInfo& base = Item::static_kind();
    return {&KindRegistry::instance().add(std::string(Table[I].kind), &base, &make<I>)...};
  }
};

}  // namespace glacimo

// Declares a kind inside its class body. The static member registers the kind before main,
// so creation by name finds every kind linked into the program.
#define GLACIMO_KIND(Self, Base)                                                                  \
 public:                                                                                          \
  using KindBase = Base;                                                                          \
  static const ::glacimo::KindInfo& static_kind() {                                               \
    static const ::glacimo::KindInfo& info = ::glacimo::detail::register_kind<Self, Base>(#Self); \
    return info;                                                                                  \
  }                                                                                               \
  const ::glacimo::KindInfo& kind() const override { return static_kind(); }                      \
                                                                                                  \
 private:                                                                                         \
  [[maybe_unused]] static inline const ::glacimo::KindInfo& glacimo_kind_registered_ =            \
      static_kind();                                                                              \
                                                                                                  \
 public:
