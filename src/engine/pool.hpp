// Recycled memory for what the frame loop makes and unmakes all the time: the entities (dust,
// debris, snow caps, coins), the world's lists of them, the handles a solid keeps of what lies
// on it. A freed block goes onto the free list of its size class and the next request of that
// class takes it back, so once the lists have grown to a run's size a busy frame allocates
// nothing, and a new world (the next run) takes the blocks the last one gave back.
//
// The lists are per thread and never give memory back to the system.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace glacimo {

namespace pool {
void* take(std::size_t bytes);
void give(void* block, std::size_t bytes) noexcept;  // bytes as taken
// Room set aside before a run, so that a run bigger than any before still takes its blocks
// from the lists: the free list of the class of `bytes` holds at least `blocks` blocks.
void reserve(std::size_t bytes, std::size_t blocks);
// Every class holds, on its list and out, at least `times` the most blocks it ever had out at
// once.
void reserve_peaks(std::size_t times);
}  // namespace pool

template <typename T>
struct PoolAllocator {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                "pooled blocks have the heap's alignment");
  using value_type = T;
  PoolAllocator() = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(pool::take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool::give(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using PooledVector = std::vector<T, PoolAllocator<T>>;
using PooledString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

// Grows the capacity to at least n in doublings, so the sizes asked for repeat from run to run.
template <typename V>
void reserve_doubling(V& v, std::size_t n) {
  if (v.capacity() >= n) return;
  std::size_t c = v.capacity() > 16 ? v.capacity() : 16;
  while (c < n) c *= 2;
  v.reserve(c);
}

}  // namespace glacimo
