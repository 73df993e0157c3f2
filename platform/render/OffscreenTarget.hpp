#pragma once

namespace render {

/// A framebuffer of its own, with colour and depth, to draw a picture that no window shows.
/// Needs a current OpenGL context for its whole life.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Draws and reads go to this target until another framebuffer is bound.
    void bind() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

} // namespace render
