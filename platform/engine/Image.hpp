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
};

} // namespace engine
