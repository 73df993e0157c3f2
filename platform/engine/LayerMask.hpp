#pragma once

#include <cstdint>

namespace engine {

/// A set of layers: bit n stands for layer n (0..31).
struct LayerMask {
    std::uint32_t bits = 0;

    /// Every layer.
    static constexpr LayerMask every() { return {~0u}; }

    /// True when `layer` is in the set; false for a layer outside 0..31.
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace engine
