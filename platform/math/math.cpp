/*
 * Eases floats and vectors towards a target over time, and builds, blends and reads rotation
 * quaternions. Both smooth_damp versions keep no state: the caller stores the velocity and passes
 * it back on the next step. Angles go in and come out in degrees, and a direction without length
 * gives the identity rotation. rotate_towards measures with angle and moves with slerp, which
 * hands nearly equal rotations to nlerp; euler and euler_angles must keep to one axis order.
 */
#include "platform/math.h"

namespace eng {

float mathf::smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                         float max_speed) {
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * dt;
    // Approximates exp(-x): for x = 1 it gives 1 / 2.715 = 0.368. With dt >= 0 the divisor is at
    // least 1, so e never exceeds 1.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original_to = target;
    float max_change = max_speed * smooth_time;
    // Capping the distance caps the speed. The working target moves closer to current, while
    // original_to keeps the real goal for the overshoot test.
    change = clamp(change, -max_change, max_change);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((original_to - current > 0.0f) == (out > original_to)) {
        out = original_to;
        velocity = dt > 0 ? (out - original_to) / dt : 0.0f;
    }
    return out;
}

Vec3 Vec3::smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt, float max_speed) {
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 original_to = target;
    change = clamp_magnitude(change, max_speed * smooth_time);
    target = current - change;
    Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * e;
    Vec3 out = target + (change + temp) * e;
    // A positive dot product means out lies beyond the goal as seen from current, the vector
    // counterpart of the float version's test.
    if (dot(original_to - current, out - original_to) > 0) {
        out = original_to;
        velocity = Vec3{};
    }
    return out;
}

Quat Quat::angle_axis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    if (n.sqr_magnitude() == 0) return identity();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float xd, float yd, float zd) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quat qx = angle_axis(xd, Vec3::right()), qy = angle_axis(yd, Vec3::up()), qz = angle_axis(zd, Vec3::forward());
    return qy * qx * qz;
}

// Brings an angle into the range from 0 up to 360: -30 becomes 330. Values within 1e-4 of 360
// become 0.
static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vec3 Quat::euler_angles() const {
    Quat q = normalized();
    // Rotation matrix elements for q = qy * qx * qz.
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x at 90 degrees, y and z turn about the same axis and only y - z can be recovered: y =
    // 50, z = 20 reads back as y = 30, z = 0.
    if (std::fabs(sinx) > 0.99999f) {
        // Gimbal lock: put all the yaw into y, none into z.
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * kRad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqr_magnitude() == 0) return identity();
    Vec3 r = Vec3::cross(up, f).normalized();
    if (r.sqr_magnitude() == 0) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = Vec3::cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f).normalized();
        r = Vec3::cross(f, r).normalized();
        r = Vec3::cross(r, f).normalized();
    }
    Vec3 u = Vec3::cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // In each branch s is four times one quaternion component, picked so that it is not near zero
    // and the divisions stay accurate. With tr > 0, w is above 0.5.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::from_to_rotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    if (a.sqr_magnitude() == 0 || b.sqr_magnitude() == 0) return identity();
    float d = Vec3::dot(a, b);
    // For opposite vectors the cross product vanishes and 1 + d reaches 0, so a half turn about an
    // axis across a is used; up replaces right when a lies along right.
    if (d < -0.999999f) {
        Vec3 axis = Vec3::cross(Vec3::right(), a);
        if (axis.sqr_magnitude() < 1e-6f) axis = Vec3::cross(Vec3::up(), a);
        return angle_axis(180.0f, axis);
    }
    Vec3 c = Vec3::cross(a, b);
    // c has length sin and the last part is 1 + cos of the angle, which normalises to sin and cos
    // of half the angle: at 90 degrees (1, 1) becomes (0.707, 0.707).
    return Quat(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quat Quat::nlerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    a = a.normalized();
    b = b.normalized();
    float s = dot(a, b) < 0 ? -1.0f : 1.0f;
    Quat q(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
           a.w + (s * b.w - a.w) * t);
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    a = a.normalized();
    b = b.normalized();
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // sin(th) is a divisor below and nears 0 for almost equal rotations.
    if (d > 0.9995f) return nlerp(a, b, t);
    float th = std::acos(std::clamp(d, -1.0f, 1.0f));
    float sa = std::sin((1 - t) * th) / std::sin(th), sb = std::sin(t * th) / std::sin(th);
    return Quat(a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb).normalized();
}

float Quat::angle(Quat a, Quat b) {
    float d = std::fabs(dot(a.normalized(), b.normalized()));
    // The absolute value treats q and -q as the same rotation. Angles under about 0.16 degrees
    // come out as exactly 0, which lets rotate_towards land on its goal without dividing by 0.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat Quat::rotate_towards(Quat from, Quat to, float max_degrees) {
    float a = angle(from, to);
    if (a == 0) return to.normalized();
    return slerp(from, to, std::min(1.0f, max_degrees / a));
}

}  // namespace eng
