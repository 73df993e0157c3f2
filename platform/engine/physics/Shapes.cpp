/*
 * Turns a collider's local shape into the world-space form that the overlap tests read. place()
 * finds the turned axes first, then the extents of the box or sphere, and last the centre. Only
 * the centre depends on the position, so moveTo() can shift the result without placing the shape
 * again.
 */
#include "platform/engine/physics/Shapes.hpp"

#include <algorithm>
#include <array>
#include <cassert>

namespace engine {

namespace {

Vector3 absolute(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

Vector3 centreOf(const ColliderShape& shape) {
    return std::visit([](const auto& s) { return s.centre; }, shape);
}

/// The unit axes turned by `q`: what `q * axis` gives for each, by the same operations with the
/// terms that have a zero factor left out (they could only change the sign of a zero).
std::array<Vector3, 3> turnedAxes(Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Vector3 ax, ay, az;
    {
        // A quarter turn about Z has z = w ≈ 0.707: ty ≈ 1.414 and tz = 0, so the X axis becomes
        // (0, 1, 0).
        const float ty = z * 2, tz = -y * 2;
        ax = {1 + (y * tz - z * ty), ty * w - x * tz, tz * w + x * ty};
    }
    {
        const float tx = -z * 2, tz = x * 2;
        ay = {tx * w + y * tz, 1 + (z * tx - x * tz), tz * w - y * tx};
    }
    {
        const float tx = y * 2, ty = -x * 2;
        az = {tx * w - z * ty, ty * w + z * tx, 1 + (x * ty - y * tx)};
    }
    return {ax, ay, az};
}

} // namespace

PlacedShape place(const ColliderShape& shape, Vector3 position, Quaternion rotation,
                  Vector3 scale) {
    PlacedShape placed;
    const Quaternion q = rotation;
    placed.axes = turnedAxes(q);
    const Vector3 s = absolute(scale);
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        assert(box->size.x >= 0 && box->size.y >= 0 && box->size.z >= 0);
        placed.sphere = false;
        placed.radius = 0;
        placed.half = scaled(box->size, s) * 0.5f;
        // Each turned axis adds its share to the world extents: half extents (1, 1, 1) turned 45
        // degrees about Y reach about (1.414, 1, 1.414).
        placed.reach = absolute(placed.axes[0]) * placed.half.x +
                       absolute(placed.axes[1]) * placed.half.y +
                       absolute(placed.axes[2]) * placed.half.z;
    } else {
        const auto& sphere = std::get<SphereShape>(shape);
        assert(sphere.radius >= 0);
        placed.sphere = true;
        placed.radius = sphere.radius * std::max({s.x, s.y, s.z});
        placed.half = {};
        placed.reach = {placed.radius, placed.radius, placed.radius};
    }
    // The offset keeps the scale's sign, unlike the extents, so mirroring moves the centre across:
    // x = 1 at scale -2 becomes -2 before the turn.
    placed.offset = q * scaled(centreOf(shape), scale);
    placed.centre = position + placed.offset;
    return placed;
}

} // namespace engine
