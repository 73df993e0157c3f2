#pragma once

#include "platform/engine/StandardLibrary.hpp"

#include <cstdint>
#include <string_view>

namespace app {

/// FNV-1a, 64 bits: a fast fingerprint of bytes, the same on every run and machine (not a
/// defence against anyone who wants two inputs to agree).
class Fnv1a {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            value_ = (value_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    /// The eight bytes of `v`, lowest first.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            value_ = (value_ ^ ((v >> (8 * i)) & 0xff)) * 0x100000001b3ULL;
        }
    }
    void add(double v) { add(engine::bitCast<std::uint64_t>(v)); }
    void add(float v) { add(static_cast<std::uint64_t>(engine::bitCast<std::uint32_t>(v))); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

} // namespace app
