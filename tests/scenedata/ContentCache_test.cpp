/*
 * Checks when scenedata::loadContent may hand back content it has read before. Each test loads one
 * temporary folder several times, changing its files or the registry in between, and compares the
 * shared pointers: the same pointer means the earlier content was reused, a different one that the
 * folder was read afresh.
 */
#include "TempContent.hpp"
#include "TestComponents.hpp"
#include "platform/scenedata/ContentLoader.hpp"

#include <gtest/gtest.h>

namespace {

class ContentCache : public testing::Test {
protected:
    void SetUp() override {
        scenedata_test::registerTestComponents(registry);
        content.write("build.yaml", "scenes: [menu]\n");
        content.write("templates/cars.yaml", "templates:\n  - name: Car\n");
        content.write("scenes/menu.yaml", "objects:\n  - name: A\n");
    }
    std::shared_ptr<const scenedata::Content> load(const scenedata::Registry& with) {
        auto result = scenedata::loadContent(content.dir(), with);
        // The streamed message is evaluated only when the check fails, so at(0) is not reached
        // with an empty list.
        EXPECT_TRUE(result.faults.empty()) << result.faults.at(0).text();
        return result.content;
    }

    scenedata_test::TempContent content;
    scenedata::Registry registry;
};

TEST_F(ContentCache, AnUnchangedFolderReadAgainWithTheSameRegistryIsTheContentReadBefore) {
    const auto first = load(registry);
    ASSERT_TRUE(first);
    // This compares addresses, not contents. Holding first keeps its content alive, so a later
    // load cannot get the same address by chance.
    EXPECT_EQ(load(registry), first);

    scenedata::Registry other;
    scenedata_test::registerTestComponents(other);
    EXPECT_NE(load(other), first); // another registry may describe other classes
}

TEST_F(ContentCache, AnyChangeToWhatTheLoadReadIsReadAfresh) {
    const struct {
        const char* what;
        void (*change)(const scenedata_test::TempContent&);
    } cases[] = {
        {"a file's bytes, same size",
         [](const auto& c) { c.write("scenes/menu.yaml", "objects:\n  - name: B\n"); }},
        {"a file added to a folder",
         [](const auto& c) { c.write("templates/more.yaml", "templates: []\n"); }},
        {"a file removed from a folder", [](const auto& c) { c.remove("templates/cars.yaml"); }},
        {"an optional file that appears",
         [](const auto& c) { c.write("assets.yaml", "sprites: [pic]\n"); }},
    };
    // The changes pile up in one folder, so each round starts from the files the round before
    // left. The last load in a round shows that the changed folder is reused in its turn.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = load(registry);
        c.change(content);
        const auto after = load(registry);
        ASSERT_TRUE(after);
        EXPECT_NE(after, before);
        EXPECT_EQ(load(registry), after);
    }
    EXPECT_TRUE(load(registry)->sprites.contains("pic"));
    EXPECT_EQ(load(registry)->scenes.at(0).roots.at(0).name, "B");
}

TEST_F(ContentCache, AFolderWithFaultsIsReportedAgainUntilItIsMended) {
    content.write("scenes/menu.yaml", "objects:\n  - nameless: 1\n");
    EXPECT_FALSE(scenedata::loadContent(content.dir(), registry).faults.empty());
    EXPECT_FALSE(scenedata::loadContent(content.dir(), registry).faults.empty());
    content.write("scenes/menu.yaml", "objects:\n  - name: A\n");
    EXPECT_TRUE(load(registry));
}

} // namespace
