// The shared generator: xorshift128 seeded through a linear congruence, so a seed fixes every result.
#include "platform/engine.h"

namespace eng {
namespace {
uint32_t s[4] = {0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u};

uint32_t next() {
    uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}
}  // namespace

void Random::init_state(uint32_t seed) {
    s[0] = seed;
    // Adding 1 keeps seed 0 usable: the words become 0, 1, 1812433254 and so on, not four zeros,
    // from which next() could only return 0.
    s[1] = s[0] * 1812433253u + 1;
    s[2] = s[1] * 1812433253u + 1;
    s[3] = s[2] * 1812433253u + 1;
    if (!(s[0] | s[1] | s[2] | s[3])) s[3] = 1;
}

int Random::range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    // The subtraction runs in 64 bits because INT_MIN to INT_MAX overflows an int. For range(-2,
    // 3) the span is 5, so remainders 0 to 4 give -2 to 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max_exclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

float Random::value() { return static_cast<float>(next() & 0x7fffff) / static_cast<float>(0x7fffff); }

float Random::range(float min, float max_inclusive) { return min + (max_inclusive - min) * value(); }

Vec3 Random::inside_unit_sphere() {
    for (;;) {
        Vec3 v(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        // Rejecting the cube's corners keeps the density even, so a call uses up a varying number
        // of draws.
        if (v.sqr_magnitude() <= 1.0f) return v;
    }
}

Vec3 Random::on_unit_sphere() {
    for (;;) {
        Vec3 v = inside_unit_sphere();
        // Points within 0.01 of the centre are redrawn, as their direction is poorly defined.
        if (v.sqr_magnitude() > 1e-4f) return v.normalized();
    }
}

Vec2 Random::inside_unit_circle() {
    for (;;) {
        Vec2 v(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (v.sqr_magnitude() <= 1.0f) return v;
    }
}

Quat Random::rotation() {
    return Quat::euler(range(0.0f, 360.0f), range(0.0f, 360.0f), range(0.0f, 360.0f));
}

}  // namespace eng
