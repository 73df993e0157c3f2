#pragma once

#include "platform/render/PictureTextures.hpp"
#include "platform/render/ScreenLayout.hpp"

#include <filesystem>
#include <string>
#include <vector>

struct ImFont;
struct ImGuiContext;

namespace engine {
class Engine;
}

namespace render {

/// What the pointer did to a widget in one frame, for the caller to carry out as the `click`
/// and `slide` commands do.
struct ScreenAction {
    enum class Kind { Click, Slide };
    Kind kind = Kind::Click;
    std::string path;
    float value = 0; ///< the slider's new value
    bool operator==(const ScreenAction&) const = default;
};

/// Draws the screens of an engine's active scene with Dear ImGui into the framebuffer bound in
/// the current OpenGL 3.3 core context: every widget where its Layout puts it (pictures from
/// PNG files, tinted; sliders; labels), and finds what the pointer clicks or drags. It reads
/// the scene and never changes it. It owns an ImGui context of its own, current from `begin`
/// to `finish`; the caller may draw more (a HUD) in between. Needs the OpenGL context current
/// for its whole life.
class ScreenRenderer {
public:
    explicit ScreenRenderer(std::filesystem::path picturesFolder);
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    /// The pointer for the next frame, in window pixels from the top left.
    void setPointer(float x, float y, bool down);
    /// Starts a frame of a window of that size.
    void begin(int width, int height, float deltaSeconds);
    /// Draws the widgets of the active scene. With `acceptInput`, returns what the pointer did
    /// to them this frame: a click (press and release on the same button) or a drag of a
    /// slider; without, the pointer reaches nothing.
    std::vector<ScreenAction> drawScene(const engine::Engine& engine, bool acceptInput);
    /// Draws the frame's ImGui output.
    void finish();

    /// The font of the labels, for the caller's own drawing between `begin` and `finish`.
    ImFont* font() const { return font_; }
    const ScreenLayout& layout() const { return layout_; }
    PictureTextures& pictures() { return pictures_; }

private:
    void drawWidget(const ScreenWidget& widget);
    /// An image's caption and its mark (see engine::Image).
    void drawImageMarks(const ScreenWidget& w);
    std::vector<ScreenAction> pointerActions(const std::vector<ScreenWidget>& widgets);

    ImGuiContext* context_ = nullptr;
    ImFont* font_ = nullptr;
    PictureTextures pictures_;
    ScreenLayout layout_{1280, 720};
};

} // namespace render
