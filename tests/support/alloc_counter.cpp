#include "support/alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
#define GLACIMO_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLACIMO_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef GLACIMO_COUNT_ALLOCATIONS
#define GLACIMO_COUNT_ALLOCATIONS 1
#endif

namespace glacimo::test {
bool allocation_counting() { return GLACIMO_COUNT_ALLOCATIONS; }
std::uint64_t allocation_count() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace glacimo::test

#if GLACIMO_COUNT_ALLOCATIONS

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
