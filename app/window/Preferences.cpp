/*
 * Turns the player's window settings into text in the stored settings and back again. Reading
 * starts from the defaults, and each key replaces its field only when its text is present and
 * valid as a whole, so one bad value costs only itself. Writing uses the same keys and the
 * spellings the reader takes, so a change to one side needs the same change on the other.
 */
#include "app/window/Preferences.hpp"

#include "platform/engine/StandardLibrary.hpp"
#include "platform/engine/StoredSettings.hpp"

#include <charconv>
#include <cmath>

namespace app {

namespace {

constexpr const char* kMaster = "volume.master";
constexpr const char* kMusic = "volume.music";
constexpr const char* kEffects = "volume.effects";
constexpr const char* kMute = "sound.mute";
constexpr const char* kFullscreen = "display.fullscreen";
constexpr const char* kShadows = "quality.shadows";
constexpr const char* kMultisampling = "quality.multisampling";
constexpr const char* kPlacement = "window.placement";

/// Reads the stored values of one settings store, each as its kind.
class Reader {
public:
    Reader(const engine::StoredSettings& settings, std::vector<std::string>& problems)
        : settings_(settings), problems_(problems) {}

    // The number must fill the whole text: "0.5" is taken, while "0.5x" stops before the end and
    // is reported. A NaN fails the range comparisons, so it is reported too. A refused value
    // leaves `out` as it was, at its default.
    void volume(const char* key, float& out) {
        if (const auto text = stored(key)) {
            float value = 0;
            const auto [end, ec] =
                engine::numberFromChars(text->data(), text->data() + text->size(), value);
            if (ec == std::errc() && end == text->data() + text->size() && value >= 0 &&
                value <= 1) {
                out = value;
            } else {
                problem(key, *text, "a volume in 0..1");
            }
        }
    }

    void flag(const char* key, bool& out) {
        if (const auto text = stored(key)) {
            if (*text == "on" || *text == "off") {
                out = *text == "on";
            } else {
                problem(key, *text, "on or off");
            }
        }
    }

    // Parses into a local placement first, so a text that breaks off halfway never leaves `out`
    // half filled.
    void placement(const char* key, std::optional<WindowPlacement>& out) {
        const auto text = stored(key);
        if (!text) {
            return;
        }
        WindowPlacement p;
        // The order of the numbers in the text; `write` puts them down in the same order.
        int* fields[] = {&p.x, &p.y, &p.width, &p.height};
        const char* at = text->data();
        const char* end = at + text->size();
        bool fits = true;
        for (std::size_t i = 0; i < std::size(fields) && fits; ++i) {
            if (i > 0) {
                // Exactly one space stands between two numbers. "10 20 800 600" reads as x 10, y
                // 20, width 800 and height 600; a second space fails, because from_chars skips no
                // leading blanks.
                fits = at < end && *at++ == ' ';
            }
            const auto [next, ec] = std::from_chars(at, end, *fields[i]);
            fits = fits && ec == std::errc();
            at = next;
        }
        // `at == end` refuses text after the fourth number.
        if (fits && at == end && p.width >= 64 && p.height >= 64 && p.width <= 16384 &&
            p.height <= 16384 && std::abs(p.x) <= 65536 && std::abs(p.y) <= 65536) {
            out = p;
        } else {
            problem(key, *text, "'X Y WIDTH HEIGHT', with a size of 64..16384 each");
        }
    }

private:
    // Keeps a missing key apart from a stored value: the missing one gives its default silently,
    // and only a value that is there can be reported as a problem.
    std::optional<std::string> stored(const char* key) const {
        if (!settings_.hasKey(key)) {
            return std::nullopt;
        }
        return settings_.getString(key);
    }
    void problem(const char* key, const std::string& text, const char* kind) {
        problems_.push_back(std::string(key) + ": '" + text + "' is not " + kind);
    }

    const engine::StoredSettings& settings_;
    std::vector<std::string>& problems_;
};

std::string flagText(bool on) {
    return on ? "on" : "off";
}

std::string volumeText(float volume) {
    return engine::shortestText(volume);
}

} // namespace

Preferences Preferences::read(const engine::StoredSettings& settings,
                              std::vector<std::string>& problems) {
    Preferences p;
    Reader r(settings, problems);
    r.volume(kMaster, p.masterVolume);
    r.volume(kMusic, p.musicVolume);
    r.volume(kEffects, p.effectsVolume);
    r.flag(kMute, p.mute);
    r.flag(kFullscreen, p.fullscreen);
    r.flag(kShadows, p.shadows);
    r.flag(kMultisampling, p.multisampling);
    r.placement(kPlacement, p.placement);
    return p;
}

void Preferences::write(engine::StoredSettings& settings) const {
    settings.setString(kMaster, volumeText(masterVolume));
    settings.setString(kMusic, volumeText(musicVolume));
    settings.setString(kEffects, volumeText(effectsVolume));
    settings.setString(kMute, flagText(mute));
    settings.setString(kFullscreen, flagText(fullscreen));
    settings.setString(kShadows, flagText(shadows));
    settings.setString(kMultisampling, flagText(multisampling));
    // Without a known placement the key is not touched, so one stored earlier stays.
    if (placement) {
        settings.setString(kPlacement, std::to_string(placement->x) + ' ' +
                                           std::to_string(placement->y) + ' ' +
                                           std::to_string(placement->width) + ' ' +
                                           std::to_string(placement->height));
    }
}

} // namespace app
