// The free lists of recycled blocks, one per size class: steps of 16 bytes up to 1 KB (every
// entity kind fits there), then powers of two up to 1 MB; larger blocks go straight to the heap.
#include "engine/pool.hpp"

#include <bit>
#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace glacimo::pool {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kSmall = 1024;
constexpr int kSmallClasses = int(kSmall / kStep);
constexpr int kLargestShift = 20;
constexpr int kClasses = kSmallClasses + kLargestShift - 10;

struct Block {
  Block* next;
};

// Trivial, so it needs no guard and outlives every world, even one destroyed at exit.
struct FreeLists {
  Block* head[kClasses];
  std::size_t free[kClasses];  // blocks on the list
  std::size_t out[kClasses];   // blocks taken and not given back
  std::size_t peak[kClasses];  // the most ever out at once
};
thread_local FreeLists t_free{};

// The class of a request and the size of its blocks; -1 for the heap.
int size_class(std::size_t bytes, std::size_t& rounded) {
  if (bytes <= kSmall) {
    const std::size_t steps = bytes == 0 ? 1 : (bytes + kStep - 1) / kStep;
    rounded = steps * kStep;
    return int(steps) - 1;
  }
  if (bytes > (std::size_t(1) << kLargestShift)) return -1;
  const int shift = std::bit_width(bytes - 1);  // 11..20
  rounded = std::size_t(1) << shift;
  return kSmallClasses + shift - 11;
}

void push(int c, void* block, std::size_t rounded) {
  Block* b = static_cast<Block*>(block);
  b->next = t_free.head[c];
  t_free.head[c] = b;
  ++t_free.free[c];
  ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(b) + sizeof(Block), rounded - sizeof(Block));
}

}  // namespace

void* take(std::size_t bytes) {
  std::size_t rounded = bytes;
  const int c = size_class(bytes, rounded);
  if (c < 0) return ::operator new(bytes);
  FreeLists& f = t_free;
  if (++f.out[c] > f.peak[c]) f.peak[c] = f.out[c];
  Block*& head = f.head[c];
  if (head == nullptr) return ::operator new(rounded);
  Block* b = head;
  head = b->next;
  --f.free[c];
  // Poisoned while on the list, so the sanitizer still catches a use after removal.
  ASAN_UNPOISON_MEMORY_REGION(b, rounded);
  return b;
}

void give(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  std::size_t rounded = bytes;
  const int c = size_class(bytes, rounded);
  if (c < 0) {
    ::operator delete(block);
    return;
  }
  push(c, block, rounded);
  if (t_free.out[c] > 0) --t_free.out[c];  // a block taken on another thread is not counted
}

void reserve(std::size_t bytes, std::size_t blocks) {
  std::size_t rounded = bytes;
  const int c = size_class(bytes, rounded);
  if (c < 0) return;
  while (t_free.free[c] < blocks) push(c, ::operator new(rounded), rounded);
}

void reserve_peaks(std::size_t times) {
  for (int c = 0; c < kClasses; ++c) {
    const std::size_t rounded =
        c < kSmallClasses ? std::size_t(c + 1) * kStep : std::size_t(1) << (c - kSmallClasses + 11);
    while (t_free.free[c] + t_free.out[c] < times * t_free.peak[c])
      push(c, ::operator new(rounded), rounded);
  }
}

}  // namespace glacimo::pool
