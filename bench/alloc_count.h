// Heap allocations counted by the benchmark program's replaced operator new.
#pragma once

#include <atomic>

namespace bench {
extern std::atomic<long long> allocations;
}
