#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"

#include <memory>

namespace engine {

/// Draws its object with a material. Headless, it only holds the material: objects that share
/// one material all show its colour, and a change of that colour shows on all of them.
class MeshRenderer : public Component {
public:
    std::string_view typeName() const override { return "MeshRenderer"; }

    std::shared_ptr<Material> material;
};

} // namespace engine
