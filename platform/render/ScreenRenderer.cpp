/*
 * Draws the active scene's widgets through a private ImGui context and turns the pointer's state
 * into clicks and slider values. A frame runs setPointer, begin, drawScene, then finish, because
 * ImGui works out presses and releases when begin starts its frame. Drawing and hit testing share
 * one widget list, so what is hit is what was drawn. Changes are returned as actions, and the
 * scene itself is only read.
 */
#include "platform/render/ScreenRenderer.hpp"

#include "platform/engine/Button.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/engine/Text.hpp"
#include "platform/render/Gl.hpp"

#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <cmath>
#include <imgui.h>

namespace render {

namespace {

ImU32 colourOf(const engine::Colour& c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

// The size the font is rasterised at; labels of other sizes are scaled from it.
constexpr float kFontPixels = 40;

} // namespace

ScreenRenderer::ScreenRenderer(std::filesystem::path picturesFolder)
    : pictures_(std::move(picturesFolder)) {
    IMGUI_CHECKVERSION();
    // The caller may have an ImGui context of its own; it is remembered here and made current
    // again at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontConfig config;
    config.SizePixels = kFontPixels;
    config.OversampleH = config.OversampleV = 1;
    config.PixelSnapH = true;
    font_ = io.Fonts->AddFontDefault(&config);
    ImGui_ImplOpenGL3_Init(kGlslVersion);
    ImGui::SetCurrentContext(previous);
}

ScreenRenderer::~ScreenRenderer() {
    // The backend shuts down whichever context is current, so this one must be selected first, and
    // destroyed only afterwards.
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

void ScreenRenderer::setPointer(float x, float y, bool down) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.MouseDown[0] = down;
}

void ScreenRenderer::begin(int width, int height, float deltaSeconds) {
    ImGui::SetCurrentContext(context_);
    layout_ = ScreenLayout(width, height);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui requires a positive time step, so a frame of zero length is raised to 0.1 ms.
    io.DeltaTime = std::max(deltaSeconds, 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
}

std::vector<ScreenAction> ScreenRenderer::drawScene(const engine::Engine& engine,
                                                    bool acceptInput) {
    const auto widgets = screenWidgets(engine, layout_);
    for (const ScreenWidget& w : widgets) {
        drawWidget(w);
    }
    return acceptInput ? pointerActions(widgets) : std::vector<ScreenAction>{};
}

void ScreenRenderer::drawWidget(const ScreenWidget& w) {
    // The background list lies beneath every ImGui window, so windows the caller adds in the same
    // frame appear on top of the scene's widgets.
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    const ImVec2 min(w.rect.x, w.rect.y);
    const ImVec2 max(w.rect.x + w.rect.width, w.rect.y + w.rect.height);
    const bool dimmed = w.button != nullptr && !w.button->interactable();
    if (w.image != nullptr) {
        const float alpha = dimmed ? 0.5f : 1.0f;
        const unsigned texture = w.image->sprite ? pictures_.texture(w.image->sprite->name) : 0;
        if (texture != 0) {
            draw.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)), min,
                          max, ImVec2(0, 0), ImVec2(1, 1), colourOf(w.image->colour, alpha));
        } else {
            // Reached without a sprite or when its texture is 0: the rectangle is filled with the
            // image's plain colour.
            draw.AddRectFilled(min, max, colourOf(w.image->colour, alpha));
        }
        drawImageMarks(w);
    }
    if (w.slider != nullptr) {
        const engine::Slider& s = *w.slider;
        const float range = s.maxValue - s.minValue;
        // The value's share of the range: 2.5 in 0 to 10 gives 0.25, which puts the knob 50 pixels
        // along a slider 200 wide. An empty or reversed range gives 0 instead of dividing by it.
        const float t = range > 0 ? std::clamp((s.value() - s.minValue) / range, 0.0f, 1.0f) : 0;
        const float midY = (min.y + max.y) * 0.5f;
        const float track = std::max(4.0f, w.rect.height * 0.2f);
        const float knobX = min.x + t * w.rect.width;
        draw.AddRectFilled(ImVec2(min.x, midY - track / 2), ImVec2(max.x, midY + track / 2),
                           IM_COL32(40, 40, 48, 200), track / 2);
        draw.AddRectFilled(ImVec2(min.x, midY - track / 2), ImVec2(knobX, midY + track / 2),
                           IM_COL32(250, 200, 40, 255), track / 2);
        draw.AddCircleFilled(ImVec2(knobX, midY), w.rect.height * 0.4f,
                             IM_COL32(245, 245, 245, 255));
    }
    if (w.text != nullptr && !w.text->text.empty()) {
        const float size = w.text->fontSize * layout_.scale();
        const char* text = w.text->text.c_str();
        // The huge width limit and the zero wrap width mean a label never wraps; one wider than
        // its widget spills over equally on both sides.
        const ImVec2 extent = font_->CalcTextSizeA(size, 1e6f, 0, text);
        const ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f);
        draw.AddText(font_, size, at, colourOf(w.text->colour, dimmed ? 0.5f : 1.0f), text);
    }
}

// Needs w.image to be set. It runs before the slider and the label are drawn, so both of those lie
// over the caption band and the frame.
void ScreenRenderer::drawImageMarks(const ScreenWidget& w) {
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    const float scale = layout_.scale();
    const ImVec2 min(w.rect.x, w.rect.y);
    const ImVec2 max(w.rect.x + w.rect.width, w.rect.y + w.rect.height);
    const engine::Image& image = *w.image;
    if (image.caption && image.sprite) {
        const float size = 24 * scale;
        const char* name = image.sprite->name.c_str();
        const ImVec2 extent = font_->CalcTextSizeA(size, 1e6f, 0, name);
        // The text's height plus 4 reference pixels above and 4 below, measured up from the
        // image's bottom edge.
        const float band = extent.y + 8 * scale;
        draw.AddRectFilled(ImVec2(min.x, max.y - band), max, IM_COL32(10, 14, 20, 190));
        draw.AddText(font_, size,
                     ImVec2((min.x + max.x - extent.x) * 0.5f, max.y - band + 4 * scale),
                     IM_COL32(255, 255, 255, 255), name);
    }
    if (image.markMaterial) {
        const engine::Colour a = image.markMaterial->colour(), b = image.colour;
        // The summed difference of the four channels, with a tolerance for rounding: 0.004 in each
        // adds up to 0.016 and still counts as the same colour, while 0.03 in one channel does
        // not.
        const float apart =
            std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
        if (apart < 0.02f) {
            const float gap = 5 * scale;
            draw.AddRect(ImVec2(min.x - gap, min.y - gap), ImVec2(max.x + gap, max.y + gap),
                         IM_COL32(255, 255, 255, 255), 8 * scale, 0, 4 * scale);
        }
    }
}

// The press position outlives the press, so the widget it hit is looked up afresh each frame, and
// the button state then decides whether anything happened. At most one action results.
std::vector<ScreenAction> ScreenRenderer::pointerActions(const std::vector<ScreenWidget>& widgets) {
    std::vector<ScreenAction> actions;
    const ImGuiIO& io = ImGui::GetIO();
    const ScreenWidget* pressed =
        widgetAt(widgets, io.MouseClickedPos[0].x, io.MouseClickedPos[0].y);
    if (pressed == nullptr) {
        return actions;
    }
    if (pressed->button != nullptr && ImGui::IsMouseReleased(0)) {
        const ScreenWidget* released = widgetAt(widgets, io.MousePos.x, io.MousePos.y);
        // Releasing on another widget, or on none, cancels the click.
        if (released != nullptr && released->path == pressed->path) {
            actions.push_back({ScreenAction::Kind::Click, pressed->path, 0});
        }
    } else if (pressed->slider != nullptr && (ImGui::IsMouseDown(0) || ImGui::IsMouseReleased(0))) {
        const engine::Slider& s = *pressed->slider;
        // The slider is chosen by where the press began, so a drag goes on when the pointer leaves
        // it, held at the ends by the clamp. For a slider at x = 100, 200 wide, a pointer at 150
        // gives 0.25, or 2.5 in a range of 0 to 10. The minimum width of 1 avoids dividing by
        // zero.
        const float t = std::clamp(
            (io.MousePos.x - pressed->rect.x) / std::max(pressed->rect.width, 1.0f), 0.0f, 1.0f);
        const float value = s.minValue + t * (s.maxValue - s.minValue);
        // Holding the knob still reports nothing once the caller has applied the value.
        if (std::abs(value - s.value()) > 1e-4f) {
            actions.push_back({ScreenAction::Kind::Slide, pressed->path, value});
        }
    }
    return actions;
}

void ScreenRenderer::finish() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace render
