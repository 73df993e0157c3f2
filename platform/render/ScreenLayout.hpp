#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class Slider;
class Text;
} // namespace engine

namespace render {

/// A rectangle on the window, in pixels from the top left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

/// Places UI objects on a window of a given size: reference pixels (engine::Layout) times
/// `scale()`, the window's short side over the reference screen's (720): a 1280 x 720 or a
/// 720 x 1280 window draws reference pixels one to one.
class ScreenLayout {
public:
    ScreenLayout(int width, int height);

    float scale() const { return scale_; }
    ScreenRect screen() const { return {0, 0, width_, height_}; }
    /// The object's rectangle, or nothing when it has no Layout.
    std::optional<ScreenRect> rectOf(const engine::GameObject& object) const;

private:
    ScreenRect parentRect(const engine::GameObject& object) const;
    float width_, height_, scale_;
};

/// A UI object that shows on screen: active in the hierarchy, with a Layout, and with an
/// Image, a Button, a Slider or a Text. Pointers are valid only until the scene changes.
struct ScreenWidget {
    std::string path;
    ScreenRect rect;
    const engine::Image* image = nullptr;
    const engine::Button* button = nullptr;
    const engine::Slider* slider = nullptr;
    const engine::Text* text = nullptr;
};

/// The widgets of `engine`'s active scene in drawing order (tree order: later ones on top).
std::vector<ScreenWidget> screenWidgets(const engine::Engine& engine, const ScreenLayout& layout);

/// The widget that a click or a drag at (x, y) reaches: the topmost one there with an image, a
/// button or a slider, when it takes input (an interactable button, an active slider); null
/// when there is none or a picture covers the place. Valid as long as `widgets`.
const ScreenWidget* widgetAt(const std::vector<ScreenWidget>& widgets, float x, float y);

} // namespace render
