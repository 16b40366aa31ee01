// The game's random generator. Its own algorithm (xoshiro256**) rather than the standard
// library's distributions, so a seed gives the same run on every compiler and machine.
// For that, two draws never share one call's arguments or one operator's operands (the compiler
// picks their order there): each goes into its own named local first.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

namespace glacimo {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { set_seed(seed); }

  void set_seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  // The generator's whole state: taken at a run's start, it lays out the same shaft again.
  using State = std::array<std::uint64_t, 4>;
  State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  void set_state(const State& state);

  std::uint64_t next_u64();
  // A random whole number a..b, both ends included (either order).
  long long irandom_range(long long a, long long b);
  // A random whole number 0..n, both ends included.
  long long irandom(long long n) { return irandom_range(0, n); }
  // A random real, uniform from a up to (not including) b.
  double random_range(double a, double b);
  // A random real from 0 up to n.
  double random(double n) { return random_range(0, n); }

  // One of the values, each with equal chance.
  template <typename T>
  T choose(std::initializer_list<T> values) {
    assert(values.size() > 0 && "choose needs at least one value");
    return *(values.begin() + irandom_range(0, static_cast<long long>(values.size()) - 1));
  }
  // A uniform shuffle (Fisher-Yates).
  template <typename T>
  void shuffle(std::span<T> items) {
    for (size_t i = items.size(); i > 1; --i) {
      size_t j = static_cast<size_t>(irandom_range(0, static_cast<long long>(i) - 1));
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }

 private:
  std::uint64_t below(std::uint64_t bound);  // uniform 0..bound-1, unbiased
  std::uint64_t s_[4];
  std::uint64_t seed_ = 0;
};

// -1 or 1, each with even chance, by one draw of irandom(1).
inline int random_sign(Random& r) { return r.irandom(1) == 0 ? -1 : 1; }
// True `percent` times in a hundred (0 never, 100 always), by one draw of random(100).
inline bool chance(Random& r, double percent) { return r.random(100) < percent; }

}  // namespace glacimo
