#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace game {

/// The garage's paint chooser: takes a colour code from the colour panel's controls, paints the
/// shared car-body material with it and stores the code (setting "SecilenRenk", saved at once).
/// On its first frame it paints the material from the stored code, as RenkYukleSC does.
class RenkSecSC : public engine::Component {
public:
    std::string_view typeName() const override { return "RenkSecSC"; }

    // Configured.
    /// The shared car-body material. Required.
    std::shared_ptr<engine::Material> standartMateryal;

    /// Paints with an HTML colour code (all four channels) and stores the code as typed.
    /// Logs the code at info level first; an empty code (also what a missing one arrives as)
    /// and a code that does not parse are logged at error level and change nothing.
    void RenkAyarla(const std::string& renkKodu);

protected:
    void onFirstFrame() override;
};

} // namespace game
