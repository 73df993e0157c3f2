/*
 * Flattens the active scene's object tree into a list of placed widgets and finds which of them a
 * point on the window reaches. Rectangles are worked out from the top down: each one depends on
 * its nearest ancestor with a Layout, or on the whole window. The list keeps tree order, so
 * drawing runs through it forwards and hit testing runs backwards.
 */
#include "platform/render/ScreenLayout.hpp"

#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Layout.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/engine/Text.hpp"

#include <algorithm>

namespace render {

namespace {

// A disabled component counts as absent, so a disabled Image is not drawn and does not block the
// pointer either.
template <class T> const T* enabledComponent(const engine::GameObject& o) {
    const T* c = o.getComponent<T>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

void collect(const engine::GameObject& o, const ScreenLayout& layout,
             std::vector<ScreenWidget>& out) {
    // Returning before the children hides the whole subtree. An active object without a Layout is
    // still descended into.
    if (o.isDestroyed() || !o.activeSelf()) {
        return;
    }
    if (const auto rect = layout.rectOf(o)) {
        ScreenWidget w{o.path(),
                       *rect,
                       enabledComponent<engine::Image>(o),
                       enabledComponent<engine::Button>(o),
                       enabledComponent<engine::Slider>(o),
                       enabledComponent<engine::Text>(o)};
        if (w.image != nullptr || w.button != nullptr || w.slider != nullptr || w.text != nullptr) {
            out.push_back(std::move(w));
        }
    }
    for (const auto& child : o.children()) {
        collect(*child, layout, out);
    }
}

} // namespace

ScreenLayout::ScreenLayout(int width, int height)
    : width_(static_cast<float>(width)), height_(static_cast<float>(height)),
      scale_(std::min(width_, height_) /
             std::min(engine::Layout::referenceSize.x, engine::Layout::referenceSize.y)) {}

ScreenRect ScreenLayout::parentRect(const engine::GameObject& object) const {
    for (const engine::GameObject* p = object.parent(); p != nullptr; p = p->parent()) {
        if (const auto rect = rectOf(*p)) {
            return *rect;
        }
    }
    return screen();
}

// The anchor serves as both the point in the parent and the object's own pivot. With a.x = 1, a
// parent 1280 wide at x = 0, w = 200 and no offset, x is 1280 - 200 = 1080, flush right.
std::optional<ScreenRect> ScreenLayout::rectOf(const engine::GameObject& object) const {
    const auto* layout = object.getComponent<engine::Layout>();
    if (layout == nullptr) {
        return std::nullopt;
    }
    const ScreenRect parent = parentRect(object);
    if (layout->stretch) {
        return parent;
    }
    const engine::Vector2 a = engine::anchorPoint(layout->anchor);
    const float w = layout->size.x * scale_, h = layout->size.y * scale_;
    return ScreenRect{parent.x + a.x * parent.width + layout->offset.x * scale_ - a.x * w,
                      parent.y + a.y * parent.height + layout->offset.y * scale_ - a.y * h, w, h};
}

std::vector<ScreenWidget> screenWidgets(const engine::Engine& engine, const ScreenLayout& layout) {
    std::vector<ScreenWidget> widgets;
    for (const auto& root : engine.scenes().activeScene().roots()) {
        collect(*root, layout, widgets);
    }
    return widgets;
}

const ScreenWidget* widgetAt(const std::vector<ScreenWidget>& widgets, float x, float y) {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        // A widget with text alone lets the pointer through, so a label over a button does not
        // block it.
        const bool opaque = it->image != nullptr || it->button != nullptr || it->slider != nullptr;
        if (!opaque || !it->rect.contains(x, y)) {
            continue;
        }
        const bool takesInput = (it->button != nullptr && it->button->interactable()) ||
                                (it->slider != nullptr && it->slider->isActiveAndEnabled());
        return takesInput ? &*it : nullptr;
    }
    return nullptr;
}

} // namespace render
