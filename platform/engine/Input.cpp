/*
 * Translates between keys and their names, and turns queued key changes into the state of one
 * frame. Letters and digits are converted by arithmetic on the enumeration, so A to Z and then the
 * ten digits must stay contiguous at its front; other keys go through the name table. A tap is
 * recorded in two lists, and beginFrame moves its release into the queue only after applying the
 * press.
 */
#include "platform/engine/Input.hpp"

#include "platform/engine/EnumNames.hpp"

#include <cctype>

namespace engine {

namespace {

// The keys with names of their own; letters and digits are named by their character.
constexpr auto kKeyNames = enumNames<Key>({{Key::Space, "space"},
                                           {Key::Enter, "enter"},
                                           {Key::Enter, "return"},
                                           {Key::Escape, "escape"},
                                           {Key::Escape, "esc"},
                                           {Key::Up, "up"},
                                           {Key::Down, "down"},
                                           {Key::Left, "left"},
                                           {Key::Right, "right"},
                                           {Key::LeftShift, "shift"},
                                           {Key::LeftShift, "leftshift"},
                                           {Key::LeftShift, "lshift"}},
                                          "?");

} // namespace

std::optional<Key> parseKey(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if (c >= 'a' && c <= 'z') {
            return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        }
        if (c >= '0' && c <= '9') {
            return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
        }
    }
    // A single character that is neither letter nor digit also ends up here.
    return kKeyNames.parseAnyCase(name);
}

std::string keyName(Key key) {
    const int k = static_cast<int>(key);
    if (k <= static_cast<int>(Key::Z)) {
        return std::string(1, static_cast<char>('A' + k));
    }
    if (k <= static_cast<int>(Key::Digit9)) {
        return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Digit0))));
    }
    return std::string(kKeyNames.name(key));
}

void Input::tap(Key k) {
    press(k);
    releaseNext_.push_back(k);
}

void Input::beginFrame() {
    // The down and up marks last one frame, so they are cleared even when nothing is queued.
    down_.reset();
    up_.reset();
    // Changes apply in queue order. Pressing a held key again sets no new down mark, while a press
    // and release queued together set both marks and leave the key not held.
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
    // Must come before the tap releases are queued below, or they would be dropped and the tapped
    // keys would stay held.
    queue_.clear();
    // Taps of this frame are released at the start of the next one.
    for (Key k : releaseNext_) {
        release(k);
    }
    releaseNext_.clear();
}

} // namespace engine
