// Spline evaluation by arc length, and the follower.
#include <algorithm>
#include <cmath>

#include "platform/describe.h"
#include "platform/spline.h"

namespace eng {

// Both specializations must stand before the describe functions below, which use fields of these
// enum types.
template <>
struct EnumNames<SplineMode> {
    static inline const std::vector<std::pair<std::string, SplineMode>> names{{"CatmullRom", SplineMode::CatmullRom},
                                                                             {"Linear", SplineMode::Linear}};
};
template <>
struct EnumNames<SplineEnd> {
    static inline const std::vector<std::pair<std::string, SplineEnd>> names{
        {"Stop", SplineEnd::Stop}, {"Loop", SplineEnd::Loop}, {"PingPong", SplineEnd::PingPong}};
};

namespace {
// More samples bring the measured length closer to the true curve but make each table rebuild
// dearer.
constexpr int kSamplesPerSegment = 16;
}

std::vector<Vec3> SplinePath::world_points() const {
    std::vector<Vec3> out;
    gather_world_points(out);
    return out;
}

void SplinePath::gather_world_points(std::vector<Vec3>& out) const {
    out.clear();
    const Transform& t = transform();
    if (t.child_count() > 0) {
        for (Transform* c : t.children()) out.push_back(c->position());
    } else {
        for (Vec3 p : points) out.push_back(t.transform_point(p));
    }
    // One non-finite point would spoil every cumulative length after it, so such points are
    // dropped and their neighbours joined.
    std::erase_if(out, [](Vec3 v) { return !v.is_finite(); });
}

// The point at u (0 to 1) between points seg and seg + 1. Needs at least two points, which table()
// ensures by handling 0 and 1 itself.
Vec3 SplinePath::segment_point(const std::vector<Vec3>& p, int seg, float u) const {
    const int n = static_cast<int>(p.size());
    auto at = [&](int i) -> Vec3 {
        // The second modulo handles negative indices: with 4 points, -1 % 4 is -1, plus 4 is 3,
        // the last point.
        if (closed) return p[((i % n) + n) % n];
        if (i < 0) return p[0] * 2.0f - p[1];  // reflected past the ends keeps the end tangents natural
        if (i >= n) return p[n - 1] * 2.0f - p[n - 2];
        return p[i];
    };
    Vec3 p1 = at(seg), p2 = at(seg + 1);
    if (mode == SplineMode::Linear) return Vec3::lerp_unclamped(p1, p2, u);
    Vec3 p0 = at(seg - 1), p3 = at(seg + 2);
    float u2 = u * u, u3 = u2 * u;
    // The uniform Catmull-Rom cubic: u = 0 gives p1 and u = 1 gives p2, so the curve passes
    // through the points and adjoining segments meet.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

// Every query comes through here, so moved children or edited settings are noticed without a dirty
// flag. The price is reading all the points on each call. The result refers to the shared table_,
// which a later call may rebuild.
const SplinePath::Table& SplinePath::table() const {
    Table& tb = table_;
    // Read into a kept buffer: an unchanged path costs no allocation.
    gather_world_points(tb.scratch);
    if (!tb.cum.empty() && tb.pts == tb.scratch && tb.closed == closed && tb.mode == mode) return tb;
    // Swapping keeps both buffers' capacity for the next comparison.
    tb.pts.swap(tb.scratch);
    const std::vector<Vec3>& pts = tb.pts;
    tb.closed = closed;
    tb.mode = mode;
    tb.cum.clear();
    tb.samples.clear();
    const int n = static_cast<int>(pts.size());
    if (n == 0) return tb;
    if (n == 1) {
        tb.samples.push_back(pts[0]);
        tb.cum.push_back(0);
        return tb;
    }
    // A closed path has one more segment, from the last point back to the first.
    const int segs = closed ? n : n - 1;
    tb.samples.push_back(pts[0]);
    tb.cum.push_back(0);
    for (int s = 0; s < segs; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            // k starts at 1 because a segment's first point is already the last sample stored.
            // Three open points give 2 * 16 + 1 = 33 samples, with cum and samples always the same
            // size.
            Vec3 q = segment_point(pts, s, static_cast<float>(k) / kSamplesPerSegment);
            tb.cum.push_back(tb.cum.back() + Vec3::distance(tb.samples.back(), q));
            tb.samples.push_back(q);
        }
    return tb;
}

float SplinePath::length() const {
    const Table& tb = table();
    return tb.cum.empty() ? 0.0f : tb.cum.back();
}

namespace {
// Index i of the sample interval [i, i+1] holding distance d (already within [0, length]).
size_t interval(const std::vector<float>& cum, float d) {
    // Needs at least two entries. For cum {0, 2, 5}, d = 2 gives interval 1; d = 5 would give 2,
    // so the cap at size - 2 keeps i + 1 in range.
    auto it = std::upper_bound(cum.begin(), cum.end(), d);
    size_t i = it == cum.begin() ? 0 : static_cast<size_t>(it - cum.begin()) - 1;
    return std::min(i, cum.size() - 2);
}

float wrap_or_clamp(float d, float len, bool closed) {
    if (!std::isfinite(d)) return 0;
    if (closed && len > 0) return mathf::repeat(d, len);
    return mathf::clamp(d, 0.0f, len);
}
}  // namespace

Vec3 SplinePath::point_at_distance(float d) const {
    const Table& tb = table();
    if (tb.samples.empty()) return transform().position();
    if (tb.samples.size() == 1) return tb.samples[0];
    float len = tb.cum.back();
    d = wrap_or_clamp(d, len, closed);
    size_t i = interval(tb.cum, d);
    float span = tb.cum[i + 1] - tb.cum[i];
    // Repeated points make intervals of zero length; the test avoids dividing by zero there.
    float u = span > 0 ? (d - tb.cum[i]) / span : 0.0f;
    return Vec3::lerp(tb.samples[i], tb.samples[i + 1], u);
}

Vec3 SplinePath::tangent_at_distance(float d) const {
    const Table& tb = table();
    if (tb.samples.size() < 2) return Vec3{};
    float len = tb.cum.back();
    d = wrap_or_clamp(d, len, closed);
    size_t i = interval(tb.cum, d);
    // Skip zero-length intervals (repeated points) to find a direction.
    for (size_t k = i; k + 1 < tb.samples.size(); ++k) {
        Vec3 t = tb.samples[k + 1] - tb.samples[k];
        if (t.sqr_magnitude() > 1e-12f) return t.normalized();
    }
    // Nothing ahead has a length, as when the path ends in repeated points: take the last
    // direction before them.
    for (size_t k = i; k > 0; --k) {
        Vec3 t = tb.samples[k] - tb.samples[k - 1];
        if (t.sqr_magnitude() > 1e-12f) return t.normalized();
    }
    return Vec3{};
}

float SplinePath::nearest_distance(Vec3 p) const {
    const Table& tb = table();
    float best = INFINITY, at = 0;
    for (size_t i = 0; i < tb.samples.size(); ++i) {
        // Squared distances order the same as real ones. On a tie the earlier sample wins, and an
        // empty path gives 0.
        float d = (tb.samples[i] - p).sqr_magnitude();
        if (d < best) {
            best = d;
            at = tb.cum[i];
        }
    }
    return at;
}

void SplinePath::describe(TypeBuilder<SplinePath>& t) {
    t.name("SplinePath")
        .field("points", &SplinePath::points)
        .field("closed", &SplinePath::closed)
        .field("mode", &SplinePath::mode);
}

// ---------------------------------------------------------------------------------------------

void SplineFollower::apply() {
    // A position that is not finite leaves the object untouched, and a zero tangent leaves its
    // rotation alone. With negative speed the tangent is flipped, so the object faces the way it
    // travels.
    SplinePath* p = spline.get();
    if (!p) return;
    Vec3 pos = p->point_at_distance(distance);
    if (!pos.is_finite()) return;
    transform().set_position(pos);
    if (orient) {
        Vec3 tan = p->tangent_at_distance(distance);
        if (speed < 0) tan = -tan;
        if (tan.sqr_magnitude() > 1e-10f) transform().set_rotation(Quat::look_rotation(tan));
    }
}

void SplineFollower::update() {
    SplinePath* p = spline.get();
    if (!p) return;  // cleared or destroyed: the object stays where it is
    float len = p->length();
    // distance accumulates, so a single NaN would otherwise stay in it for good.
    if (!std::isfinite(speed)) speed = 0;
    if (!std::isfinite(distance)) distance = 0;
    distance += speed * Time::delta_time();
    if (len <= 0) {
        distance = 0;
    } else if (p->closed || end == SplineEnd::Loop) {
        // A closed path wraps whatever `end` says; Stop and PingPong matter only for open ones.
        distance = mathf::repeat(distance, len);
    } else if (end == SplineEnd::Stop) {
        distance = mathf::clamp(distance, 0.0f, len);
    } else {  // ping-pong: reflect at the ends and turn round
        if (distance > len) {
            // With length 10, a step to 10.3 becomes 9.7 and the speed changes sign. The max
            // covers a step longer than the path: 25 would reflect to -5 and is held at 0.
            distance = std::max(0.0f, 2 * len - distance);
            speed = -speed;
        } else if (distance < 0) {
            distance = std::min(len, -distance);
            speed = -speed;
        }
    }
    apply();
}

void SplineFollower::describe(TypeBuilder<SplineFollower>& t) {
    t.name("SplineFollower")
        .field("spline", &SplineFollower::spline)
        .field("speed", &SplineFollower::speed)
        .field("distance", &SplineFollower::distance)
        .field("orient", &SplineFollower::orient)
        .field("end", &SplineFollower::end);
}

void register_spline_module() {
    static bool done = false;
    if (done) return;
    done = true;
    register_type<SplinePath>();
    register_type<SplineFollower>();
}

}  // namespace eng
