/*
 * Does the vector and quaternion arithmetic that is too long for the header. Rotations are built
 * from an axis and angle, from Euler angles or from a viewing direction, and the product of two
 * quaternions applies the right-hand one first. Euler angles are read back from entries of the
 * equivalent rotation matrix, so euler and eulerAngles must keep to the same Y * X * Z order.
 * Near-zero input yields a zero vector or the identity where a length would be divided by.
 */
#include "platform/engine/Math.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

Vector3 Vector3::normalized() const {
    const float len = length();
    return len > 1e-12f ? *this / len : Vector3{};
}

float distance(Vector3 a, Vector3 b) {
    return (a - b).length();
}

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, {0, 1, 0}) * angleAxis(xDeg, {1, 0, 0}) * angleAxis(zDeg, {0, 0, 1});
}

Vector3 Quaternion::eulerAngles() const {
    // From the rotation matrix of Y * X * Z: row 1 is (cos x sin z, cos x cos z, -sin x).
    const Quaternion q = normalized();
    constexpr float kRadToDeg = 1 / kDegToRad;
    // Angles that print as they were written: no -0, no 30.000004.
    const auto degrees = [](float radians) {
        // Rounding to four decimals turns 30.000004 into 30; adding positive zero turns -0 into 0.
        return std::round(radians * kRadToDeg * 1e4f) / 1e4f + 0.0f;
    };
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m10 = 2 * (q.x * q.y + q.w * q.z);
    const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float cosX = std::hypot(m10, m11);
    // The second argument is a length and so not negative, which keeps x within -90..90. Unlike
    // asin, atan2 also accepts a sine that rounding has pushed past 1.
    const float ex = std::atan2(-m12, cosX);
    // With x at either end m10 and m11 vanish and y and z turn about the same axis, so z is set to
    // 0 and y takes the whole turn: euler(90, 30, 10) reads back as (90, 20, 0).
    if (cosX < 1e-5f) {
        const float m20 = 2 * (q.x * q.z - q.w * q.y);
        const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        return {degrees(ex), degrees(std::atan2(-m20, m00)), 0};
    }
    const float m02 = 2 * (q.x * q.z + q.w * q.y);
    const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    return {degrees(ex), degrees(std::atan2(m02, m22)), degrees(std::atan2(m10, m11))};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.length() == 0.0f) {
        return identity();
    }
    Vector3 r = cross(up, f);
    if (r.length() < 1e-6f) {
        // Looking straight along the up axis: any right vector perpendicular to it will do.
        r = cross(Vector3{0, 0, 1}, f);
        // The +Z substitute fails too when forward itself lies along Z, which happens when up does
        // as well; +X is then perpendicular.
        if (r.length() < 1e-6f) {
            r = cross(Vector3{1, 0, 0}, f);
        }
    }
    r = r.normalized();
    const Vector3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // In each branch s is four times the component that gets 0.25 * s, and the tests pick one
    // whose size is at least about a half, so no division comes near zero. A half turn about Y has
    // trace -1 and m11 = 1: the third branch gives s = 4 and y = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 q{x, y, z};
    // Equals q * v * inverse(q) for a unit quaternion, with two cross products instead of two full
    // products; another length would distort the result.
    const Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quaternion Quaternion::normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) {
        return identity();
    }
    return {x / len, y / len, z / len, w / len};
}

float angleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negation are the same rotation, hence the absolute value. The cap at 1
    // keeps rounding from making acos return NaN.
    const float d = std::min(1.0f, std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w));
    return 2.0f * std::acos(d) / kDegToRad;
}

} // namespace engine
