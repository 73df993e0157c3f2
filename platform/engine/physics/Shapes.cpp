#include "platform/engine/physics/Shapes.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

Vector3 absolute(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

Vector3 centreOf(const ColliderShape& shape) {
    return std::visit([](const auto& s) { return s.centre; }, shape);
}

} // namespace

PlacedShape place(const ColliderShape& shape, Vector3 position, Quaternion rotation,
                  Vector3 scale) {
    PlacedShape placed;
    const Quaternion q = rotation;
    placed.axes = {q * Vector3{1, 0, 0}, q * Vector3{0, 1, 0}, q * Vector3{0, 0, 1}};
    const Vector3 s = absolute(scale);
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        assert(box->size.x >= 0 && box->size.y >= 0 && box->size.z >= 0);
        placed.sphere = false;
        placed.radius = 0;
        placed.half = scaled(box->size, s) * 0.5f;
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
    placed.offset = q * scaled(centreOf(shape), scale);
    placed.centre = position + placed.offset;
    return placed;
}

} // namespace engine
