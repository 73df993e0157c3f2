/*
 * Converts anchors to and from names through one table, and to fractions of a rectangle by
 * arithmetic on their enumeration values. The table pairs each value with its name explicitly, but
 * anchorPoint depends on the declaration order, so reordering Anchor would move the points without
 * affecting the names.
 */
#include "platform/engine/Layout.hpp"

#include "platform/engine/EnumNames.hpp"

namespace engine {

namespace {
constexpr auto kAnchorNames = enumNames<Anchor>({{Anchor::TopLeft, "top-left"},
                                                 {Anchor::Top, "top"},
                                                 {Anchor::TopRight, "top-right"},
                                                 {Anchor::Left, "left"},
                                                 {Anchor::Centre, "centre"},
                                                 {Anchor::Right, "right"},
                                                 {Anchor::BottomLeft, "bottom-left"},
                                                 {Anchor::Bottom, "bottom"},
                                                 {Anchor::BottomRight, "bottom-right"}},
                                                "centre");
} // namespace

std::optional<Anchor> parseAnchor(std::string_view name) {
    return kAnchorNames.parse(name);
}

std::string_view anchorName(Anchor anchor) {
    return kAnchorNames.name(anchor);
}

Vector2 anchorPoint(Anchor anchor) {
    // The enumeration goes row by row from the top left, three anchors to a row.
    const int i = static_cast<int>(anchor);
    // The remainder is the column and the integer quotient the row, each worth half the rectangle.
    // Right is 5: column 2, row 1, giving (1, 0.5).
    return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

} // namespace engine
