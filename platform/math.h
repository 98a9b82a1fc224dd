// Vectors, quaternions, colours, rectangles and bounds, and the scalar helpers the game leans on.
// Left-handed, y up, z forward; angles in degrees unless a name says radians.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Lengths at or below this count as zero when normalising.
inline constexpr float kEpsilon = 1e-5f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of the components, with no tolerance; values that went through arithmetic
    // are better compared by distance.
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared; the limit must then be squared too.
    constexpr float sqr_magnitude() const { return x * x + y * y; }
    // A vector too short to have a reliable direction gives zero rather than a division by almost
    // nothing, so callers can't count on unit length.
    Vec2 normalized() const { float m = magnitude(); return m > kEpsilon ? *this / m : Vec2{}; }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
        // t outside 0..1 stops at an end point instead of running past it.
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // Every index other than 0 and 1 reads z; there is no range check.
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqr_magnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const { float m = magnitude(); return m > kEpsilon ? *this / m : Vec3{}; }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, as swapping the arguments flips the sign: cross(right, up) is forward.
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    // t beyond 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerp_unclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
    // Never overshoots for a max_delta of zero or more: from 0 to 10 in steps of 3 it gives 3, 6,
    // 9, 10. A negative max_delta moves away from the target.
    static Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
        Vec3 d = target - current;
        float m = d.magnitude();
        // Returning target itself makes the arrival exact, so callers can compare with ==. The
        // second test keeps a near-zero m out of the division below.
        if (m <= max_delta || m < kEpsilon) return target;
        return current + d / m * max_delta;
    }
    // on_normal needs no unit length, because the division by its squared length s cancels it: (3,
    // 4, 0) on (0, 2, 0) has dot 8 and s 4, giving (0, 4, 0). The limit is squared to match s, and
    // a near-zero normal gives zero.
    static Vec3 project(Vec3 v, Vec3 on_normal) {
        float s = dot(on_normal, on_normal);
        return s < kEpsilon * kEpsilon ? Vec3{} : on_normal * (dot(v, on_normal) / s);
    }
    // With a near-zero normal nothing is taken away and v comes back unchanged.
    static Vec3 project_on_plane(Vec3 v, Vec3 plane_normal) { return v - project(v, plane_normal); }
    // Unsigned angle in degrees between two directions.
    static float angle(Vec3 a, Vec3 b) {
        float denom = std::sqrt(a.sqr_magnitude() * b.sqr_magnitude());
        // A zero-length input has no direction, so the angle is given as 0 instead of NaN. The
        // clamp on the next line is needed because rounding can push the cosine just past 1, where
        // acos is NaN.
        if (denom < 1e-15f) return 0;
        return std::acos(std::clamp(dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
    }
    // The axis only decides the sign: forward to right about up is +90, right to forward is -90.
    // Parallel or opposite directions have a zero cross product and keep the positive angle, so
    // opposite ones give 180.
    static float signed_angle(Vec3 from, Vec3 to, Vec3 axis) {
        float a = angle(from, to);
        return dot(axis, cross(from, to)) < 0 ? -a : a;
    }
    static Vec3 clamp_magnitude(Vec3 v, float max_len) {
        float m = v.magnitude();
        // Scales only vectors that are too long, keeping their direction; m > 0 keeps a zero
        // vector out of the division when max_len is negative.
        return m > max_len && m > 0 ? v * (max_len / m) : v;
    }
    static Vec3 min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vec3 max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    // Critically damped spring towards target; velocity is carried by the caller.
    static Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float delta_time,
                            float max_speed = INFINITY);
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// A rotation is expected to have unit length; the default is the identity. q and -q stand for the
// same rotation, yet == tells them apart.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    // The right-hand rotation is applied first: (a * b) * v equals a * (b * v), so swapping the
    // factors changes the result.
    constexpr Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v with two cross products instead of building a matrix; right only for a unit
    // quaternion. For 90 degrees about y (y = w = 0.7071) forward gives t = (1.414, 0, 0), t * w =
    // (1, 0, 0), and the last cross product cancels v, leaving right.
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    static constexpr float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // A zero or non-finite quaternion normalises to identity rather than NaN.
    Quat normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // Written as !(m > kEpsilon) because every comparison with NaN is false, so a NaN length
        // ends up here too.
        if (!(m > kEpsilon) || !std::isfinite(m)) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    // Only flips the axis and does not divide by the squared length, so a quaternion of another
    // length must be normalised first.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }  // for unit quaternions

    static Quat angle_axis(float degrees, Vec3 axis);
    // Rotation applying z, then x, then y (degrees), the usual order for yaw/pitch/roll.
    static Quat euler(float x_deg, float y_deg, float z_deg);
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    Vec3 euler_angles() const;  // each in [0, 360)
    static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat from_to_rotation(Vec3 from, Vec3 to);
    static Quat slerp(Quat a, Quat b, float t);
    static Quat nlerp(Quat a, Quat b, float t);  // lerp then normalise
    static Quat lerp(Quat a, Quat b, float t) { return nlerp(a, b, t); }
    static float angle(Quat a, Quat b);
    static Quat rotate_towards(Quat from, Quat to, float max_degrees);
};

struct Color {
    // The default is opaque black, not transparent; clear() is the transparent one.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled along with the colour: white * 0.5 is half-transparent grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Nothing is clamped, so adding two opaque colours gives alpha 2.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// x and y are the minimum corner. Sizes are expected to be non-negative; with a zero or negative
// side the rectangle contains no point.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float x_max() const { return x + width; }
    constexpr float y_max() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // The low edges are inside and the high edges are not, so a point on the border between two
    // adjoining rectangles belongs to just one: (0, 0, 100, 50) holds (0, 0) but not (100, 50).
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool overlaps(const Rect& o) const {
        // Strict comparisons, so rectangles that merely share an edge do not overlap.
        return o.x_max() > x && o.x < x_max() && o.y_max() > y && o.y < y_max();
    }
};

struct Bounds {
    Vec3 center, extents;  // extents are half the size
    constexpr Bounds() = default;
    // Takes the full size and stores half of it: a size of (2, 2, 2) gives extents of (1, 1, 1).
    constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
    constexpr bool operator==(const Bounds&) const = default;
    constexpr Vec3 size() const { return extents * 2.0f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }
    void set_min_max(Vec3 mn, Vec3 mx) { center = (mn + mx) * 0.5f; extents = (mx - mn) * 0.5f; }
    // Grows the box just enough to hold p. A default box is a point at the origin and that point
    // counts: adding (4, 4, 4) gives centre 2 and extents 2 on each axis. To enclose a set of
    // points, start from a box at the first one.
    void encapsulate(Vec3 p) { set_min_max(Vec3::min(min(), p), Vec3::max(max(), p)); }
    // The two opposite corners are enough, since the others mix their coordinates.
    void encapsulate(const Bounds& b) { encapsulate(b.min()); encapsulate(b.max()); }
    // All faces are inside, unlike Rect::contains, so a box of zero size still contains its own
    // centre.
    constexpr bool contains(Vec3 p) const {
        Vec3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // Boxes are apart as soon as their ranges miss each other on one axis, so all three must meet.
    // Touching faces count as an intersection.
    constexpr bool intersects(const Bounds& o) const {
        Vec3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Clamps p to the box on each axis; a point inside comes back unchanged, which makes
    // sqr_distance 0 there.
    Vec3 closest_point(Vec3 p) const { return Vec3::max(min(), Vec3::min(max(), p)); }
    float sqr_distance(Vec3 p) const { return (closest_point(p) - p).sqr_magnitude(); }
};

// A half-line: camera rays through screen points, physics ray casts.
struct Ray {
    Vec3 origin, direction;  // direction has unit length
    constexpr Ray() = default;
    // Normalising makes the distance in point() a true length. A zero d stays zero, and point()
    // then returns the origin for every distance.
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.normalized()) {}
    constexpr Vec3 point(float distance) const { return origin + direction * distance; }
};

// Scalar helpers.
namespace mathf {
// NaN fails both tests and passes through. With lo above hi the result is still defined, the lower
// bound being tested first.
constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
constexpr float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where v lies between a and b as 0..1: 15 between 10 and 20 gives 0.5. b may be below a; equal
// ends give 0 instead of dividing by zero.
constexpr float inverse_lerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
inline float move_towards(float current, float target, float max_delta) {
    // Within reach the target itself is returned, so the value arrives exactly and does not swing
    // around it.
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}
// floor makes negative input wrap upwards where fmod would keep the sign: repeat(-30, 360) is -30
// + 360 = 330. The clamp catches rounding at the ends; length must be above zero.
inline float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float delta_angle(float current, float target) {
    // Wrapping first leaves 0..360, and more than half a turn is shorter the other way: 350 to 10
    // gives -340, then 20; 10 to 350 gives 340, then -20.
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// Follows the shorter way round and does not wrap the result: 350 to 10 at t = 1 gives 370.
inline float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }
inline float move_towards_angle(float current, float target, float max_delta) {
    float d = delta_angle(current, target);
    // Within reach the caller's own target value is returned, even when it is a full turn away
    // from current + d.
    if (-max_delta < d && d < max_delta) return target;
    // Aims at current + d, the target's equal on the near side: 350 to 10 by 5 heads for 370 and
    // gives 355, where aiming at 10 would turn the long way back.
    return move_towards(current, current + d, max_delta);
}
float smooth_damp(float current, float target, float& velocity, float smooth_time, float delta_time,
                  float max_speed = INFINITY);
inline float smooth_step(float from, float to, float t) {
    t = clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends, so motion starts and stops gently: t = 0.25
    // becomes 0.15625, and from 0 to 10 that gives 1.5625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Rises to length and falls back over a period of twice the length: with length 3, t = 4 gives 3 -
// |4 - 3| = 2.
inline float ping_pong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
inline bool approximately(float a, float b) {
    // The tolerance grows with the larger value: near 1000 it is about 0.001. The tiny floor lets
    // two zeros pass the strict <, but 0 and 1e-5 still count as different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f);
}
// Zero gives 1, so the result is never 0.
inline float sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
// Rounds halves to the even neighbour, the way the game's numbers round.
inline float round_half_even(float v) { return std::nearbyint(v); }
// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4. v
// must fit in an int, as the cast is undefined beyond its range.
inline int round_to_int(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace mathf

}  // namespace eng
