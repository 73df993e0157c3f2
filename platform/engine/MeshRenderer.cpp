/*
 * Gives a mesh renderer its private, editable copy of a shared mesh, lists it with the engine's
 * renderables between enable and disable, and maps shapes to names and back through one table.
 */
#include "platform/engine/MeshRenderer.hpp"

#include "platform/engine/Engine.hpp"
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

// Copies only when there is no copy of the current asset; later calls return the same copy with
// its earlier edits.
Mesh* MeshRenderer::editMesh() {
    // A new asset set since the copy was made replaces the copy.
    if (!hasOwnMesh()) {
        if (!mesh) {
            return nullptr;
        }
        ownMesh_ = std::make_unique<Mesh>(*mesh);
        copiedFrom_ = mesh;
    }
    // Counted before the caller edits anything, so changes made later through a kept pointer do
    // not raise the version.
    ++meshVersion_;
    return ownMesh_.get();
}

void MeshRenderer::onEnable() {
    engine().renderables().add(*this);
}
void MeshRenderer::onDisable() {
    engine().renderables().remove(*this);
}

std::string_view meshShapeName(MeshShape shape) {
    return kShapeNames.name(shape);
}

} // namespace engine
