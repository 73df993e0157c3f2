/*
 * Writes preferences into a settings store, reads them back, and feeds the reader values it must
 * refuse. Reading does not stop at a bad value: it puts the default in its place and adds a line
 * to the list of problems. An empty list therefore means that nothing was refused.
 */
#include "app/window/Preferences.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StoredSettings.hpp"

#include <gtest/gtest.h>

namespace {

using app::Preferences;

TEST(Preferences, AFreshStoreGivesTheDefaultsAndEveryValueRoundTrips) {
    engine::Log log;
    engine::StoredSettings settings("", log);
    std::vector<std::string> problems;
    EXPECT_EQ(Preferences::read(settings, problems), Preferences{});
    EXPECT_TRUE(problems.empty());

    Preferences p;
    p.masterVolume = 0.3f;
    p.musicVolume = 0;
    p.effectsVolume = 0.7f;
    p.mute = true;
    p.fullscreen = true;
    p.shadows = false;
    p.multisampling = false;
    // A window may start left of the screen's origin, so a negative position must survive the
    // round trip.
    p.placement = app::WindowPlacement{-40, 25, 720, 1280};
    p.write(settings);
    EXPECT_EQ(Preferences::read(settings, problems), p);
    EXPECT_TRUE(problems.empty());
    // The game's own keys are left as they were.
    settings.setString("paint", "#FF0000");
    p.write(settings);
    EXPECT_EQ(settings.getString("paint"), "#FF0000");
}

TEST(Preferences, AValueThatDoesNotReadGivesItsDefaultAndSaysWhy) {
    struct Case {
        const char* key;
        const char* value;
        const char* problem;
    };
    // The cases cover numbers outside the range, text after a number, a value that is no number, a
    // size below 64, a missing field and a doubled space. Fields of a placement are separated by
    // exactly one space.
    const Case cases[] = {
        {"volume.master", "7", "volume.master: '7' is not a volume in 0..1"},
        {"volume.music", "-0.1", "volume.music: '-0.1' is not a volume in 0..1"},
        {"volume.effects", "0.5x", "volume.effects: '0.5x' is not a volume in 0..1"},
        {"volume.effects", "nan", "volume.effects: 'nan' is not a volume in 0..1"},
        {"sound.mute", "yes", "sound.mute: 'yes' is not on or off"},
        {"window.placement", "0 0 20 20",
         "window.placement: '0 0 20 20' is not 'X Y WIDTH HEIGHT', with a size of 64..16384 each"},
        {"window.placement", "0 0 800",
         "window.placement: '0 0 800' is not 'X Y WIDTH HEIGHT', with a size of 64..16384 each"},
        {"window.placement", "0  0 800 600",
         "window.placement: '0  0 800 600' is not 'X Y WIDTH HEIGHT', with a size of 64..16384 "
         "each"},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps one bad value from adding its problem to the next.
        engine::Log log;
        engine::StoredSettings settings("", log);
        settings.setString(c.key, c.value);
        std::vector<std::string> problems;
        EXPECT_EQ(Preferences::read(settings, problems), Preferences{}) << c.key << c.value;
        // The whole list is compared, so a second message would fail the test as well.
        EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    }
}

} // namespace
