// The single-precision maths functions that Bullet and the engine call, defined here for every
// build.
//
// Natively they come from glibc and in the web build from musl, whose results differ in the last
// bit for some arguments; after a crash that hair grows into another physics. Computed in double
// precision and rounded once, both C libraries give the same float (their double results are
// within an ulp of the true value, far below half a float's), so a session plays the same on
// both. The definitions take the place of the C library's: the executable's own symbols come
// before libm's for the shared Bullet natively, and the static web link takes no second one.

#include "platform/engine/StandardLibrary.hpp"

#include <cmath>
#include <cstdint>

namespace {

// Read through a volatile so that the compiler cannot fold the widening back into the float call.
double widened(float x) {
    volatile double wide = x;
    return wide;
}

} // namespace

extern "C" {

float sinf(float x) {
    return static_cast<float>(std::sin(widened(x)));
}
float cosf(float x) {
    return static_cast<float>(std::cos(widened(x)));
}
float asinf(float x) {
    return static_cast<float>(std::asin(widened(x)));
}
float acosf(float x) {
    return static_cast<float>(std::acos(widened(x)));
}
float atan2f(float y, float x) {
    return static_cast<float>(std::atan2(widened(y), widened(x)));
}
// The compiler turns a sine and a cosine of one angle into one call of this.
void sincosf(float x, float* sine, float* cosine) {
    *sine = sinf(x);
    *cosine = cosf(x);
}
float tanf(float x) {
    return static_cast<float>(std::tan(widened(x)));
}
float atanf(float x) {
    return static_cast<float>(std::atan(widened(x)));
}
float tanhf(float x) {
    return static_cast<float>(std::tanh(widened(x)));
}
float expf(float x) {
    return static_cast<float>(std::exp(widened(x)));
}
float logf(float x) {
    return static_cast<float>(std::log(widened(x)));
}
float powf(float x, float y) {
    // Bullet damps every body, awake or asleep, by the same power at every step: the last
    // arguments' result is kept (by their bits, so that -0 and +0 stay apart).
    thread_local std::uint32_t lastX = 0x3f800000u; // 1
    thread_local std::uint32_t lastY = 0;
    thread_local float last = 1;
    const auto bitsX = engine::bitCast<std::uint32_t>(x);
    const auto bitsY = engine::bitCast<std::uint32_t>(y);
    if (bitsX != lastX || bitsY != lastY) {
        last = static_cast<float>(std::pow(widened(x), widened(y)));
        lastX = bitsX;
        lastY = bitsY;
    }
    return last;
}
float hypotf(float x, float y) {
    return static_cast<float>(std::hypot(widened(x), widened(y)));
}

} // extern "C"
