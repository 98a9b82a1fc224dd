// Heap allocations counted by a replaced operator new. A program has one operator new, so
// alloc_count.cpp is compiled once into each program that counts (the tests that assert a count, and
// the benchmarks that report one), and into no other.
#pragma once

#include <atomic>

namespace alloc_count {

// Every operator new so far in this program, the no-throw forms included.
extern std::atomic<long long> allocations;

// Allocations made by `run`.
template <class F>
long long during(F&& run) {
    const long long before = allocations.load();
    run();
    return allocations.load() - before;
}

}  // namespace alloc_count
