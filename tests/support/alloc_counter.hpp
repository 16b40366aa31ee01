// Counts the heap allocations each thread of this program makes (the global operator new is
// replaced in alloc_counter.cpp, or the sanitizer's malloc hook counts them), so tests and
// benchmarks can show that a frame allocates nothing.
#pragma once

#include <cstdint>

namespace glacimo::test {
// True in every build that counts (all of them today); a check of a count stands aside
// where it is false.
bool allocation_counting();
std::uint64_t allocation_count();  // the calling thread's, since it started
}  // namespace glacimo::test
