/*
 * Checks the tables that turn enumeration values into names and back, first on a small table of
 * its own and then on the engine's. A value has one name to be written with, but several names may
 * be read as the same value, so the two directions are tested apart. Parsing gives an optional,
 * which is empty for a text that is not listed.
 */
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Layout.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/Platform.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

enum class Light { Red, Amber, Green, Off };

// Amber has an alias; Off is left out of the table.
constexpr auto kLightNames = engine::enumNames<Light>({{Light::Red, "red"},
                                                       {Light::Amber, "amber"},
                                                       {Light::Amber, "yellow"},
                                                       {Light::Green, "green"}},
                                                      "dark");

static_assert(kLightNames.parse("green") == Light::Green,
              "the table works in constant expressions");

TEST(EnumNames, AValueIsNamedByItsFirstNameAndAnUnlistedOneByTheFallback) {
    EXPECT_EQ(kLightNames.name(Light::Red), "red");
    EXPECT_EQ(kLightNames.name(Light::Amber), "amber");
    EXPECT_EQ(kLightNames.name(Light::Off), "dark");
    // An enum class rests on int unless told otherwise, so a value with no enumerator is still a
    // valid one to ask about.
    EXPECT_EQ(kLightNames.name(static_cast<Light>(42)), "dark");
}

TEST(EnumNames, ParseTakesEveryListedNameExactly) {
    EXPECT_EQ(kLightNames.parse("amber"), Light::Amber);
    EXPECT_EQ(kLightNames.parse("yellow"), Light::Amber);
    EXPECT_EQ(kLightNames.parse("Red"), std::nullopt);
    EXPECT_EQ(kLightNames.parse("dark"), std::nullopt); // the fallback names no value
    EXPECT_EQ(kLightNames.parse(""), std::nullopt);
    EXPECT_EQ(kLightNames.parse("re"), std::nullopt);
    EXPECT_EQ(kLightNames.parse("reds"), std::nullopt);
}

TEST(EnumNames, ParseAnyCaseTakesAsciiLettersOfEitherCase) {
    EXPECT_EQ(kLightNames.parseAnyCase("YELLOW"), Light::Amber);
    EXPECT_EQ(kLightNames.parseAnyCase("gReEn"), Light::Green);
    EXPECT_EQ(kLightNames.parseAnyCase("gree"), std::nullopt);
    // The two bytes are an accented e in UTF-8. The literal is split because a hex escape takes in
    // every hex digit that follows, and d is one.
    EXPECT_EQ(kLightNames.parseAnyCase("r\xC3\xA9" "d"), std::nullopt);
}

// Each of the engine's named enumerations reads its own names back.
template <class E, class Name, class Parse>
void expectRoundTrip(int count, Name name, Parse parse) {
    // Walks the values from 0, so the enumeration has to be numbered without gaps up to count - 1.
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<E>(i);
        const std::string text(name(value));
        EXPECT_EQ(parse(text), value) << text;
    }
}

TEST(EnumNames, TheEngineNamesReadBack) {
    // The counts are written by hand: an enumerator added at the end is not checked until its
    // number is raised. Key brings its own count.
    expectRoundTrip<engine::LogLevel>(3, engine::levelName, engine::parseLevel);
    expectRoundTrip<engine::RuntimePlatform>(3, engine::platformName, engine::parsePlatform);
    expectRoundTrip<engine::MeshShape>(5, engine::meshShapeName, engine::parseMeshShape);
    expectRoundTrip<engine::Anchor>(9, engine::anchorName, engine::parseAnchor);
    expectRoundTrip<engine::Key>(static_cast<int>(engine::Key::Count), engine::keyName,
                                 engine::parseKey);
}

} // namespace
