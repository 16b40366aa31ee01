// Counts heap allocations made by this program (the global operator new is replaced in
// alloc_counter.cpp), so tests and benchmarks can show that a frame allocates nothing.
#pragma once

#include <cstdint>

namespace glacimo::test {
// False in builds whose sanitizer owns the allocator: there nothing is counted.
bool allocation_counting();
std::uint64_t allocation_count();
}  // namespace glacimo::test
