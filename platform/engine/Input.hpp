#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Enter,
    Escape,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    Count
};

/// Key by its name ("A", "space", "up", "1", ...), case-insensitive.
std::optional<Key> parseKey(std::string_view name);
std::string keyName(Key key);

/// The keyboard, as the frame sees it. Presses and releases are queued and take effect at the
/// start of the next frame, so a key-down is seen by every component during exactly one frame.
class Input {
public:
    /// True while the key is held.
    bool key(Key k) const { return held_.test(index(k)); }
    /// True only in the frame in which the key went down.
    bool keyDown(Key k) const { return down_.test(index(k)); }
    /// True only in the frame in which the key went up.
    bool keyUp(Key k) const { return up_.test(index(k)); }

    /// Holds the key from the next frame on.
    void press(Key k) { queue_.push_back({k, true}); }
    /// Releases the key from the next frame on.
    void release(Key k) { queue_.push_back({k, false}); }
    /// Presses the key for the next frame and releases it in the frame after.
    void tap(Key k);

    /// Applies queued presses and releases. Called by the engine at the start of each frame.
    void beginFrame();

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    struct Change {
        Key key;
        bool down;
    };
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::bitset<kKeys> held_, down_, up_;
    std::vector<Change> queue_;
    std::vector<Key> releaseNext_;
};

} // namespace engine
