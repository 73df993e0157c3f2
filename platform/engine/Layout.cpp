#include "platform/engine/Layout.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
struct AnchorInfo {
    Anchor anchor;
    std::string_view name;
    Vector2 point;
};
constexpr std::array<AnchorInfo, 9> kAnchors{{
    {Anchor::TopLeft, "top-left", {0, 0}},
    {Anchor::Top, "top", {0.5f, 0}},
    {Anchor::TopRight, "top-right", {1, 0}},
    {Anchor::Left, "left", {0, 0.5f}},
    {Anchor::Centre, "centre", {0.5f, 0.5f}},
    {Anchor::Right, "right", {1, 0.5f}},
    {Anchor::BottomLeft, "bottom-left", {0, 1}},
    {Anchor::Bottom, "bottom", {0.5f, 1}},
    {Anchor::BottomRight, "bottom-right", {1, 1}},
}};

const AnchorInfo& info(Anchor anchor) {
    return kAnchors[static_cast<std::size_t>(anchor)];
}
} // namespace

std::optional<Anchor> parseAnchor(std::string_view name) {
    for (const auto& a : kAnchors) {
        if (a.name == name) {
            return a.anchor;
        }
    }
    return std::nullopt;
}

std::string_view anchorName(Anchor anchor) {
    return info(anchor).name;
}

Vector2 anchorPoint(Anchor anchor) {
    return info(anchor).point;
}

} // namespace engine
