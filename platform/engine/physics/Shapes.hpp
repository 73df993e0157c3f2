#pragma once

#include "platform/engine/Math.hpp"

#include <array>
#include <cmath>
#include <variant>

namespace engine {

/// A box in the collider's local space: `size` is the full extent along each local axis.
struct BoxShape {
    Vector3 centre;
    Vector3 size{1, 1, 1};
};

/// A sphere in the collider's local space.
struct SphereShape {
    Vector3 centre;
    float radius = 0.5f;
};

/// The shape of a collider, before its object's scale. Sizes and radii are not negative.
using ColliderShape = std::variant<BoxShape, SphereShape>;

/// A collider's shape in world space, as the exact overlap tests read it, with the half extents
/// of its world-aligned bounding box.
struct PlacedShape {
    Vector3 centre;
    /// Half extents of the bounding box, and the centre's offset from the position: they stay
    /// while only the position changes (see `moveTo`).
    Vector3 reach;
    Vector3 offset;
    Vector3 half; ///< a box's half extents along its axes
    std::array<Vector3, 3> axes{Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}};
    float radius = 0; ///< a sphere's
    bool sphere = false;

    /// The same shape at another position, turned and scaled as before.
    void moveTo(Vector3 position) { centre = position + offset; }
    Vector3 low() const { return centre - reach; }
    Vector3 high() const { return centre + reach; }
};

/// Places `shape` in world space: scaled by `scale` (a sphere by the largest scale component, in
/// absolute value), then turned by `rotation` (a unit quaternion) and moved to `position`, its
/// centre offset included.
PlacedShape place(const ColliderShape& shape, Vector3 position, Quaternion rotation, Vector3 scale);

namespace shape_tests {

/// How much wider the cross-product axes of two boxes are judged: two nearly parallel edges make
/// an axis of almost no length, which must not separate boxes that overlap.
constexpr float kEdgeSlack = 1e-5f;

inline float along(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

inline bool spheresOverlap(const PlacedShape& a, const PlacedShape& b) {
    const Vector3 d = a.centre - b.centre;
    const float reach = a.radius + b.radius;
    return dot(d, d) < reach * reach;
}

inline bool boxTouchesSphere(const PlacedShape& box, const PlacedShape& sphere) {
    const Vector3 d = sphere.centre - box.centre;
    float outside = 0; // squared distance from the box to the sphere's centre
    for (int k = 0; k < 3; ++k) {
        const float beyond = std::abs(dot(d, box.axes[k])) - along(box.half, k);
        if (beyond > 0) {
            outside += beyond * beyond;
        }
    }
    return outside < sphere.radius * sphere.radius;
}

/// The separating axis test of two oriented boxes: they overlap unless one of the fifteen axes
/// (each box's three faces, and the cross products of their edges) separates them.
inline bool boxesOverlap(const PlacedShape& a, const PlacedShape& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    }
    const Vector3 d = b.centre - a.centre;
    const float t[3] = {dot(d, a.axes[0]), dot(d, a.axes[1]), dot(d, a.axes[2])};
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::abs(t[i]) >= ha[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + hb[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            absR[i][j] += kEdgeSlack;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) {
                return false;
            }
        }
    }
    return true;
}

} // namespace shape_tests

/// Whether two placed shapes overlap: a contact of negative distance, so shapes that only touch
/// do not. Inline, since the trigger sweep calls it for every pair whose bounds overlap.
inline bool overlap(const PlacedShape& a, const PlacedShape& b) {
    using namespace shape_tests;
    if (a.sphere) {
        return b.sphere ? spheresOverlap(a, b) : boxTouchesSphere(b, a);
    }
    return b.sphere ? boxTouchesSphere(a, b) : boxesOverlap(a, b);
}

} // namespace engine
