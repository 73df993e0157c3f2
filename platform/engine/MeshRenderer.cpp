#include "platform/engine/MeshRenderer.hpp"

#include "platform/engine/EnumNames.hpp"

namespace engine {

namespace {
constexpr auto kShapeNames = enumNames<MeshShape>({{MeshShape::Box, "box"},
                                                   {MeshShape::Cylinder, "cylinder"},
                                                   {MeshShape::Sphere, "sphere"},
                                                   {MeshShape::Plane, "plane"},
                                                   {MeshShape::Wheel, "wheel"}},
                                                  "box");
} // namespace

std::optional<MeshShape> parseMeshShape(std::string_view name) {
    return kShapeNames.parse(name);
}

std::string_view meshShapeName(MeshShape shape) {
    return kShapeNames.name(shape);
}

} // namespace engine
