/*
 * Checks the component that puts a random picture on a loading panel when the panel is first
 * shown. LoadingPanel starts hidden with an authored sprite, so an unchanged image can be told
 * from a drawn one. Queued random results decide the draw and must be set before show(), which
 * activates the panel and runs a frame.
 */
#include "game/levels/ResimdegistirSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Image.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using game::ResimdegistirSC;

namespace {

/// A hidden loading panel with an image and the random picture on it.
struct LoadingPanel {
    Engine e;
    Ref<GameObject> panel;
    Ref<engine::Image> image;
    std::shared_ptr<const engine::Sprite> authored;

    explicit LoadingPanel(const std::vector<std::string>& pictures) {
        GameObject& p = e.createObject("loading");
        // Hidden before the components are added, so that adding them doesn't count as the panel's
        // first showing.
        p.setActive(false);
        auto& img = p.addComponent<engine::Image>();
        authored = e.assets().addSprite("authored");
        img.sprite = authored;
        auto& random = p.addComponent<ResimdegistirSC>();
        random.panelImage = img;
        for (const auto& name : pictures) {
            random.imageList.push_back(e.assets().addSprite(name));
        }
        panel = p;
        image = img;
    }
    // Dereferences the sprite without a check; the constructor has set the authored one, so there
    // is a sprite even before a draw.
    std::string shown() const { return image->sprite->name; }
    /// Shows the panel, as a level loader does, and runs its first frame.
    void show() {
        panel->setActive(true);
        e.step();
    }
};

} // namespace

TEST(ResimdegistirSC, DrawsOnePictureWhenThePanelIsFirstShown) {
    LoadingPanel p({"a", "b", "c"});
    p.e.random().queueResults({2});
    // Lets two frames pass while hidden; the queued 2 must still be waiting afterwards, to pick
    // "c" on showing.
    p.e.run(2);
    EXPECT_EQ(p.shown(), "authored") << "no draw while hidden";
    p.show();
    EXPECT_EQ(p.shown(), "c");
}

TEST(ResimdegistirSC, ShowingThePanelAgainDoesNotDrawAgain) {
    LoadingPanel p({"a", "b", "c"});
    // The first showing uses 0, which is "a"; a second draw would use the 1 and change the picture
    // to "b".
    p.e.random().queueResults({0, 1});
    p.show();
    p.panel->setActive(false);
    p.e.step();
    p.show();
    EXPECT_EQ(p.shown(), "a");
}

TEST(ResimdegistirSC, WithOnePictureThatPictureIsAlwaysShown) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        LoadingPanel p({"only"});
        p.e.random().seed(seed);
        p.show();
        EXPECT_EQ(p.shown(), "only");
    }
}

TEST(ResimdegistirSC, EmptyListWarnsOncePerCreationAndKeepsThePicture) {
    LoadingPanel p({});
    testing_support::LogCapture log(p.e.log());
    p.show();
    p.panel->setActive(false);
    // The second showing must not repeat the warning, so the whole log holds one entry at the end.
    p.show();
    EXPECT_EQ(p.shown(), "authored");
    EXPECT_EQ(log.messages(engine::LogLevel::Warning),
              std::vector<std::string>{"Resim listesi boş!"});
    EXPECT_EQ(log.entries().size(), 1u);
}
