// Small shared helpers of the player scripts.
#pragma once

namespace Skripty {

struct Utilities {
    // A draw from min (inclusive) to max (exclusive) from one process-wide generator (its own, not
    // the engine's shared one), created on first use.
    static int RandomInt(int min, int max);
};

}  // namespace Skripty
