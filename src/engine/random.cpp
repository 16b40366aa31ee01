// xoshiro256** seeded through splitmix64; unbiased ranges by rejection.
#include "engine/random.hpp"

namespace glacimo {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::set_seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  for (auto& s : s_) s = splitmix64(x);
}

void Random::set_state(const State& state) {
  for (size_t i = 0; i < state.size(); ++i) s_[i] = state[i];
  // xoshiro never leaves the all-zero state; a damaged stored state must not stall it there.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) set_seed(0);
}

std::uint64_t Random::next_u64() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::uint64_t Random::below(std::uint64_t bound) {
  if (bound == 0) return next_u64();                // the full 64-bit range
  const std::uint64_t limit = (0 - bound) % bound;  // values under this are rejected
  std::uint64_t r;
  do r = next_u64();
  while (r < limit);
  return r % bound;
}

long long Random::irandom_range(long long a, long long b) {
  if (a > b) std::swap(a, b);
  const std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1;
  return static_cast<long long>(static_cast<std::uint64_t>(a) + below(span));
}

double Random::random_range(double a, double b) {
  // 53 random bits give a uniform real in [0, 1).
  const double unit = static_cast<double>(next_u64() >> 11) * 0x1.0p-53;
  return a + (b - a) * unit;
}

}  // namespace glacimo
