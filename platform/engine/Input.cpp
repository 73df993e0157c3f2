#include "platform/engine/Input.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

struct KeyNameEntry {
    std::string_view name;
    Key key;
};

constexpr std::array<KeyNameEntry, 12> kNamedKeys{{
    {"space", Key::Space},
    {"enter", Key::Enter},
    {"return", Key::Enter},
    {"escape", Key::Escape},
    {"esc", Key::Escape},
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"shift", Key::LeftShift},
    {"leftshift", Key::LeftShift},
    {"lshift", Key::LeftShift},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::optional<Key> parseKey(std::string_view name) {
    const std::string n = lower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (n[0] - '0'));
    }
    for (const auto& entry : kNamedKeys) {
        if (entry.name == n) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::string keyName(Key key) {
    const int k = static_cast<int>(key);
    if (k <= static_cast<int>(Key::Z)) {
        return std::string(1, static_cast<char>('A' + k));
    }
    if (k <= static_cast<int>(Key::Digit9)) {
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Digit0))));
    }
    for (const auto& entry : kNamedKeys) {
        if (entry.key == key) {
            return std::string(entry.name);
        }
    }
    return "?";
}

void Input::tap(Key k) {
    press(k);
    releaseNext_.push_back(k);
}

void Input::beginFrame() {
    down_.reset();
    up_.reset();
    for (const Change& c : queue_) {
        const std::size_t i = index(c.key);
        if (c.down && !held_.test(i)) {
            held_.set(i);
            down_.set(i);
        } else if (!c.down && held_.test(i)) {
            held_.reset(i);
            up_.set(i);
        }
    }
    queue_.clear();
    // Taps of this frame are released at the start of the next one.
    for (Key k : releaseNext_) {
        release(k);
    }
    releaseNext_.clear();
}

} // namespace engine
