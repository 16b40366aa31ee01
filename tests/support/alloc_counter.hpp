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
// True where the count also takes in malloc (the sanitizer's hook), and so the buffers the C
// library makes for itself (a FILE, a folder listing, the PNG encoder); a check of a frame
// that writes files stands aside there.
bool allocation_count_sees_malloc();
}  // namespace glacimo::test
