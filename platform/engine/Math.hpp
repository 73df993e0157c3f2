#pragma once

#include <cmath>

namespace engine {

/// Two floats: a point or a size on the screen, in reference pixels.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2&) const = default;
};

/// Three floats: a position, a direction or a scale, in world units.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const;
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
constexpr float dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Component-wise product, as used for scales.
constexpr Vector3 scaled(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
float distance(Vector3 a, Vector3 b);

/// A rotation as a unit quaternion. Y is up; +Z is an object's forward direction.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    /// Rotation of `degrees` about `axis` (need not be unit length). A positive turn about
    /// +Y carries +Z towards +X.
    static Quaternion angleAxis(float degrees, Vector3 axis);
    /// Rotation from Euler angles in degrees, applied Z, then X, then Y.
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    /// The Euler angles in degrees, each in -180..180, that `euler` turns into this rotation
    /// (x in -90..90; z is 0 when x is at either end, where only y + z or y - z counts).
    Vector3 eulerAngles() const;
    /// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;
    constexpr bool operator==(const Quaternion&) const = default;
};

/// Angle between two rotations in degrees.
float angleBetween(Quaternion a, Quaternion b);

} // namespace engine
