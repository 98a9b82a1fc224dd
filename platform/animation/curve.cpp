// Animation curves: Hermite segments, clamped ends, and their asset form.
#include <algorithm>
#include <cmath>

#include "platform/animation.h"

namespace eng {

// evaluate searches by bisection and needs the keys sorted by time. The stable sort keeps keys of
// equal time in the given order, so two of them can form a jump.
AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::add_key(Keyframe k) {
    // Inserts after keys of the same time, which keeps the order sorted; the indices of later keys
    // move up by one.
    auto it = std::upper_bound(keys.begin(), keys.end(), k.time,
                               [](float t, const Keyframe& e) { return t < e.time; });
    return static_cast<int>(keys.insert(it, k) - keys.begin());
}

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (!(t > keys.front().time)) return keys.front().value;  // NaN lands here too
    if (t >= keys.back().time) return keys.back().value;
    // The two end tests leave t after the first key and before the last, so in sorted keys the
    // search can return neither begin nor end, and both it and it - 1 are valid.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& e) { return x < e.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (!(dt > 0)) return k1.value;
    // Tangents are slopes per unit of time; multiplying by dt converts them to the 0 to 1 range of
    // s. A slope of 3 over 2 seconds becomes 6.
    float m0 = k0.out_tangent * dt, m1 = k1.in_tangent * dt;
    // If either tangent is infinite, k0's value holds until k1.time is reached.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;  // a step
    float s = (t - k0.time) / dt, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * m1;
}

// Equal inner tangents reduce the cubic to a straight line: linear(0, 0, 2, 4) has slope 2 and
// gives 2 at t = 1. The outer tangents go unused because the ends are clamped.
AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

// Flat tangents at both ends: from 0 to 1, a quarter of the way gives 0.15625 and half way 0.5.
AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// --- asset form ------------------------------------------------------------------------------

namespace {

// JSON has no infinity, so steps are spelled as strings. out may be written even on failure, so
// callers give up the whole load.
bool read_tangent(const json& j, float& out) {
    if (j.is_number()) {
        out = j.get<float>();
        return std::isfinite(out);
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "inf") { out = INFINITY; return true; }
        if (s == "-inf") { out = -INFINITY; return true; }
    }
    return false;
}

bool read_number(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

// Counterpart of read_tangent, so that steps survive saving and loading.
json save_tangent(float t) {
    if (std::isinf(t)) return t > 0 ? "inf" : "-inf";
    return t;
}

}  // namespace

// One bad key rejects the whole curve, and v is then left as it was. An empty list is accepted and
// gives a curve that evaluates to 0.
bool Codec<AnimationCurve>::load(AnimationCurve& v, const json& j, LoadContext&) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "linear") { v = AnimationCurve::linear(0, 0, 1, 1); return true; }
        if (s == "ease_in_out") { v = AnimationCurve::ease_in_out(0, 0, 1, 1); return true; }
        return false;
    }
    const json* list = &j;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) return false;
        list = &*it;
    }
    if (!list->is_array()) return false;
    std::vector<Keyframe> keys;
    std::vector<bool> automatic;  // keys given without tangents: straight lines to the neighbours
    for (const json& k : *list) {
        Keyframe f;
        bool tangents = false;
        if (k.is_array()) {
            if (k.size() != 2 && k.size() != 4) return false;
            if (!read_number(k[0], f.time) || !read_number(k[1], f.value)) return false;
            if (k.size() == 4) {
                if (!read_tangent(k[2], f.in_tangent) || !read_tangent(k[3], f.out_tangent)) return false;
                tangents = true;
            }
        } else if (k.is_object()) {
            if (!k.contains("time") || !k.contains("value")) return false;
            if (!read_number(k["time"], f.time) || !read_number(k["value"], f.value)) return false;
            if (k.contains("in") && !read_tangent(k["in"], f.in_tangent)) return false;
            if (k.contains("out") && !read_tangent(k["out"], f.out_tangent)) return false;
            // One given tangent turns off the automatic slopes; the other then keeps the default
            // of Keyframe.
            tangents = k.contains("in") || k.contains("out");
        } else {
            return false;
        }
        keys.push_back(f);
        automatic.push_back(!tangents);
    }
    // Sort keys and their flags together.
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indices lets keys and flags be reordered alike: times 2, 0, 1 give the order 1, 2,
    // 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].time < keys[b].time; });
    std::vector<Keyframe> sorted;
    std::vector<bool> flags;
    for (size_t i : order) {
        sorted.push_back(keys[i]);
        flags.push_back(automatic[i]);
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (!flags[i]) continue;
        auto slope = [&](size_t a, size_t b) {
            float dt = sorted[b].time - sorted[a].time;
            return dt > 0 ? (sorted[b].value - sorted[a].value) / dt : 0.0f;
        };
        // Needs sorted neighbours. For the keys (0, 0), (1, 2), (3, 2) the middle one gets 2 in
        // and 0 out, a sharp corner; the outer sides get 0.
        sorted[i].in_tangent = i > 0 ? slope(i - 1, i) : 0;
        sorted[i].out_tangent = i + 1 < sorted.size() ? slope(i, i + 1) : 0;
    }
    v.keys = std::move(sorted);
    return true;
}

// Writes the four-value form, so automatic tangents are stored as computed and not worked out
// again on load.
json Codec<AnimationCurve>::save(const AnimationCurve& v) {
    json a = json::array();
    for (auto& k : v.keys) a.push_back(json::array({k.time, k.value, save_tangent(k.in_tangent), save_tangent(k.out_tangent)}));
    return a;
}

}  // namespace eng
