#include "platform/engine/MeshRenderer.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<MeshShape, std::string_view>, 5> kNames{{
    {MeshShape::Box, "box"},
    {MeshShape::Cylinder, "cylinder"},
    {MeshShape::Sphere, "sphere"},
    {MeshShape::Plane, "plane"},
    {MeshShape::Wheel, "wheel"},
}};
} // namespace

std::optional<MeshShape> parseMeshShape(std::string_view name) {
    for (const auto& [shape, text] : kNames) {
        if (text == name) {
            return shape;
        }
    }
    return std::nullopt;
}

std::string_view meshShapeName(MeshShape shape) {
    for (const auto& [s, text] : kNames) {
        if (s == shape) {
            return text;
        }
    }
    return "box";
}

} // namespace engine
