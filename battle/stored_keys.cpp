/*
 * Reads stored integers and forces them into range, logging the key when the value had to change.
 * The stored value itself is left as it was.
 */
#include "battle/stored_keys.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/prefs.h"

namespace battle::keys {

int read_at_least_zero(const std::string& key, int def) {
    int v = eng::prefs::get_int(key, def);
    if (v < 0) {
        eng::log::warning("stored " + key + " is " + std::to_string(v) + ", below 0; reading 0");
        return 0;
    }
    return v;
}

int read_clamped(const std::string& key, int def, int lo, int hi) {
    int v = eng::prefs::get_int(key, def);
    // The default is clamped too. With range 0..9 a stored 12 reads as 9; lo must not exceed hi.
    int c = std::clamp(v, lo, hi);
    if (c != v)
        eng::log::warning("stored " + key + " is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                          std::to_string(hi) + "; reading " + std::to_string(c));
    return c;
}

}  // namespace battle::keys
