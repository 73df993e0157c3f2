#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Ref.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

/// Puts a picture drawn at random from `imageList` on `panelImage`, once per creation, at its
/// first frame: on a loading panel that starts hidden, when the panel is first shown. Hiding and
/// showing the panel again does not draw again. An empty list is warned about and leaves the
/// image as it was.
class ResimdegistirSC : public engine::Component {
public:
    std::string_view typeName() const override { return "ResimdegistirSC"; }

    // Configured.
    /// The image that receives the picture. Required.
    engine::Ref<engine::Image> panelImage;
    /// The pictures to choose from, uniformly. Required; may be empty; no entry may be none.
    std::vector<std::shared_ptr<const engine::Sprite>> imageList;

protected:
    void onFirstFrame() override;
};

} // namespace game
