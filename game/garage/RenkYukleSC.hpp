#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"

#include <memory>
#include <string_view>

namespace game {

/// A level's paint loader: on its first frame it paints the shared car-body material from the
/// stored colour code (setting "SecilenRenk"), all four channels. Without a stored code, or
/// with one that does not parse, the material keeps its colour and nothing is logged.
class RenkYukleSC : public engine::Component {
public:
    std::string_view typeName() const override { return "RenkYukleSC"; }

    // Configured.
    /// The shared car-body material. Required.
    std::shared_ptr<engine::Material> standartMateryal;

protected:
    void onFirstFrame() override;
};

} // namespace game
