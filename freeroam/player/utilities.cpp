/*
 * Draws random integers for callers on any thread, one at a time behind a mutex.
 */
#include "freeroam/player/utilities.h"

#include <mutex>
#include <random>

namespace Skripty {

int Utilities::RandomInt(int min, int max) {
    static std::mutex lock;
    static std::mt19937 generator{std::random_device{}()};
    // An empty range such as (3, 3) gives min.
    if (max <= min) return min;
    std::lock_guard<std::mutex> hold(lock);
    return std::uniform_int_distribution<int>(min, max - 1)(generator);
}

}  // namespace Skripty
