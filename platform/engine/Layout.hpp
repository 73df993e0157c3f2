#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

#include <optional>
#include <string_view>

namespace engine {

/// Nine points of a rectangle: its corners, the middles of its edges and its centre.
enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

/// "top-left", "top", "top-right", "left", "centre", "right", "bottom-left", "bottom",
/// "bottom-right"; nothing for another name.
std::optional<Anchor> parseAnchor(std::string_view name);
std::string_view anchorName(Anchor anchor);
/// Where the anchor lies in a rectangle, as fractions of its width and height from the top
/// left: (0, 0) top left, (0.5, 0.5) centre, (1, 1) bottom right.
Vector2 anchorPoint(Anchor anchor);

/// Where a UI object (a button, slider, image or text) stands on the screen, in reference
/// pixels of a 1280 x 720 screen that a renderer scales to the window. The object's rectangle
/// is `size`; its `anchor` point sits on the same anchor point of the parent's rectangle
/// (the nearest ancestor with a Layout, or the whole screen), moved by `offset` (x to the
/// right, y down). With `stretch` it fills the parent's rectangle instead. A reference pixel is
/// the window's short side over 720 (the reference screen's short side): a landscape window
/// keeps the reference height and shows more or less room at the sides, a portrait phone keeps
/// the reference width of 720 across, so buttons stay the size of a thumb whatever the shape.
class Layout : public Component {
public:
    std::string_view typeName() const override { return "Layout"; }

    static constexpr Vector2 referenceSize{1280, 720};

    Anchor anchor = Anchor::Centre;
    Vector2 offset{};
    Vector2 size{160, 60};
    bool stretch = false;
};

} // namespace engine
