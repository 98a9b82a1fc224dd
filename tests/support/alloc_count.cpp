#include "alloc_count.h"

#include <cstdlib>
#include <new>

// The replacements below pair malloc with free; g++ cannot see that through the inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

std::atomic<long long> alloc_count::allocations{0};

void* operator new(std::size_t n) {
    ++alloc_count::allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw forms (temporary buffers use them) pair with the replacements above.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++alloc_count::allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
