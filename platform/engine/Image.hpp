#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Colour.hpp"
#include "platform/engine/Component.hpp"

#include <memory>

namespace engine {

/// A UI image: shows one sprite (or none) with a tint colour.
class Image : public Component {
public:
    std::string_view typeName() const override { return "Image"; }

    std::shared_ptr<const Sprite> sprite;
    Colour colour = Colour::white();
    /// Shows the sprite's name along the picture's bottom edge (a level picture's name).
    bool caption = false;
    /// Marked with a ring while this material's colour is the image's colour: the paint swatch
    /// in use. None marks nothing.
    std::shared_ptr<Material> markMaterial;
};

} // namespace engine
