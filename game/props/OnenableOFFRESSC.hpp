#pragma once

#include "platform/engine/Component.hpp"

#include <string_view>

namespace game {

/// Keeps its object switched off in the garage scene "menu" (for the engine-sound part of the
/// cars on display there) and leaves it alone in every other scene. At every enable, right
/// after creation included, it reads the active scene's name anew; only the exact name "menu"
/// (case-sensitive) switches the object off. It remembers nothing between enables.
class OnenableOFFRESSC : public engine::Component {
public:
    std::string_view typeName() const override { return "OnenableOFFRESSC"; }

protected:
    void onEnable() override;
};

} // namespace game
