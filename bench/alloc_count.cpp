#include "bench/alloc_count.h"

#include <cstdlib>
#include <new>

// The replacements below pair malloc with free; g++ cannot see that through the inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

std::atomic<long long> bench::allocations{0};

void* operator new(std::size_t n) {
    ++bench::allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
