#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/Component.hpp"

#include <string>

namespace engine {

/// A UI label: one line of text, centred in its object's Layout rectangle.
class Text : public Component {
public:
    std::string_view typeName() const override { return "Text"; }

    std::string text;
    /// Height of the letters, in reference pixels.
    float fontSize = 24;
    Colour colour = Colour::white();
};

} // namespace engine
