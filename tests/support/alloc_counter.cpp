#include "support/alloc_counter.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Per thread: a frame's count is the game thread's own, whatever the music or the saves' writer
// do meanwhile on theirs.
thread_local std::uint64_t t_allocations = 0;
}  // namespace

// Under AddressSanitizer the sanitizer owns the allocator, so allocations are counted through
// its malloc hook (which sees malloc as well as operator new); elsewhere operator new is
// replaced here.
#if defined(__SANITIZE_ADDRESS__)
#define GLACIMO_ASAN_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLACIMO_ASAN_HOOK 1
#endif
#endif

namespace glacimo::test {
bool allocation_counting() { return true; }
std::uint64_t allocation_count() { return t_allocations; }
#ifdef GLACIMO_ASAN_HOOK
bool allocation_count_sees_malloc() { return true; }
#else
bool allocation_count_sees_malloc() { return false; }
#endif
}  // namespace glacimo::test

#ifdef GLACIMO_ASAN_HOOK

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void count_malloc(const volatile void*, std::size_t) { ++t_allocations; }
void ignore_free(const volatile void*) {}
[[maybe_unused]] const int g_hooked =
    __sanitizer_install_malloc_and_free_hooks(count_malloc, ignore_free);
}  // namespace

#else

void* operator new(std::size_t n) {
  ++t_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
