#pragma once

namespace engine {

/// A colour: four channels r, g, b, a in 0..1.
struct Colour {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Colour() = default;
    constexpr Colour(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Colour&) const = default;

    static constexpr Colour red() { return {1, 0, 0, 1}; }
    static constexpr Colour green() { return {0, 1, 0, 1}; }
    static constexpr Colour white() { return {1, 1, 1, 1}; }
};

} // namespace engine
