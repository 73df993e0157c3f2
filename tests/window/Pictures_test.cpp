/*
 * Plays the game by commands and by pointer, and checks that the picture agrees with its state.
 * Most checks find a place on the picture, measure its colour, change one thing, and measure the
 * same place again. Pointer tests go the other way: a press on the picture becomes a ViewInput,
 * screenActions turns that into player actions, and apply carries them out in the session. Pointer
 * state lives in the shared view, so the fixture's SetUp clears it before each test.
 */
#include "GameInView.hpp"
#include "app/window/ScreenActions.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/Slider.hpp"

#include <gtest/gtest.h>

namespace {

using render::Rgba;
using window_test::around;
using window_test::share;
using window_test::view;

struct Pictures : window_test::GameInView {
    /// Presses and releases the pointer at the middle of `rect`, one frame each; what the
    /// second frame found.
    app::ViewInput clickAt(const render::ScreenRect& rect) {
        const float x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
        // A click needs two frames, one with the button down and one with it up at the same place.
        // The input of the first frame is dropped, and what the click did is read from the second.
        view().view().setPointer(x, y, true);
        picture();
        view().view().setPointer(x, y, false);
        app::ViewInput input;
        picture(&input);
        return input;
    }
    void driveToTheFinish() {
        s.play({"drive 1 0", "wait 14"});
        // A failed ASSERT returns from this helper alone, and the calling test goes on.
        ASSERT_TRUE(object("Canvas/RunEnd").activeInHierarchy());
    }
};

bool buttonFace(Rgba p) {
    return p.r > 150 && p.g > 150 && p.b > 150;
}

TEST_F(Pictures, PaintingTheCarRedInTheGarageMakesItsBodyRed) {
    s.play({"wait 0.5"});
    // The square is 12 pixels wide, small enough to lie on the body. It is reused after the
    // painting, so both shares are measured at the same place.
    const auto body = around(e(), object("Sedan/Body").transformPoint({0, 0.7f, 0}), 6);
    ASSERT_TRUE(body.has_value());
    EXPECT_LT(share(picture(), *body, window_test::reddish), 0.1) << "silver before the paint";
    s.play({"click Canvas/ColourButton", "click Canvas/ColourPanel/Red", "wait 1f"});
    EXPECT_GT(share(picture(), *body, window_test::reddish), 0.8);
}

TEST_F(Pictures, ThePictureBesideTheLevelButtonsChangesWithTheLevel) {
    s.play({"wait 1f"});
    const render::ScreenRect rect = window_test::rectOf(e(), "Canvas/LevelPicture");
    const Rgba first = window_test::mean(picture(), rect);
    s.play({"click Canvas/NextLevel", "wait 1f"});
    const Rgba second = window_test::mean(picture(), rect);
    const auto apart = [](Rgba a, Rgba b) {
        // Adds the channel differences, from 0 for equal colours to 765 between black and white.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_GT(apart(first, second), 30) << "the two level pictures look alike";
    EXPECT_GT(apart(first, {255, 255, 255, 255}), 60) << "a blank picture, not the level's";
    s.play({"click Canvas/PreviousLevel", "wait 1f"});
    // The first picture must come back, but a total difference of up to 3 is let through.
    EXPECT_LT(apart(first, window_test::mean(picture(), rect)), 4);
}

TEST_F(Pictures, TheRunEndButtonsAppearAndTheAdsScreenCoversTheGameDuringTheAdBreak) {
    s.play({"click Canvas/Play", "wait-scene Sehir"});
    // The button has a place in the layout even while it is hidden, so its rectangle can be taken
    // during the run and used again at the run end.
    const render::ScreenRect restart = window_test::rectOf(e(), "Canvas/RunEnd/Restart");
    EXPECT_LT(share(picture(), restart, buttonFace), 0.3) << "no run-end button during the run";
    driveToTheFinish();
    EXPECT_GT(share(picture(), restart, buttonFace), 0.6);
    // The first run is already over, so these two make three, and the third run end is the one
    // that offers the button with the ad.
    for (int run = 2; run <= 3; ++run) {
        s.play({"click Canvas/RunEnd/Restart", "wait-scene Sehir"});
        driveToTheFinish();
    }
    ASSERT_TRUE(object("Canvas/RunEnd/RestartAds").activeInHierarchy()) << "the third run end";
    EXPECT_GT(share(picture(), restart, buttonFace), 0.6);
    s.play({"click Canvas/RunEnd/RestartAds", "wait 0.5"});
    const render::ScreenRect whole{0, 0, 640, 360};
    // Matches pixels where green is the weakest channel, with blue more than 30 above it.
    const auto adColours = [](Rgba p) { return p.b > p.g + 30 && p.r > p.g; };
    EXPECT_GT(share(picture(), whole, adColours), 0.95) << "the ad covers the game";

    const render::ScreenRect menu = window_test::rectOf(e(), "Canvas/BackToMenu");
    // The menu button still has its rectangle beneath the ad, so this click would hit it if the ad
    // let clicks through.
    const app::ViewInput blocked = clickAt(menu);
    EXPECT_TRUE(blocked.actions.empty()) << "a click under the ad reaches nothing";
    EXPECT_FALSE(blocked.closeAd);
    const app::ViewInput close = clickAt(app::GameView::adCloseButton(640, 360));
    EXPECT_TRUE(close.closeAd);
    EXPECT_EQ(app::screenActions(close),
              std::vector<app::PlayerAction>{app::PlayerAction::SkipAd{}});
}

TEST_F(Pictures, AfterACrashTheFireAndTheOpenAirbagAreInThePicture) {
    s.play({"click Canvas/Play", "wait-scene Sehir", "drive 1 0", "wait 1"});
    const render::ScreenRect whole{0, 0, 640, 360};
    // Of 230400 pixels, at most 115 may look like fire here, while after the crash at least 461
    // must.
    EXPECT_LT(share(picture(), whole, window_test::fiery), 0.0005) << "no fire before the crash";
    s.play({"wait 3"});
    engine::GameObject& airbag = object("Sedan/Airbag");
    ASSERT_TRUE(airbag.activeInHierarchy()) << "the crash has happened";
    // From the left of the car, where the driver does not hide the airbag.
    engine::GameObject& camera = object("FollowCamera");
    // The offset is in the car's own space, so the view is from its side whichever way the car has
    // turned. No command is played after this, so the camera stays there for the pictures.
    camera.setPosition(object("Sedan").transformPoint({-5, 1.5f, 0.8f}));
    camera.lookAt(airbag.position());
    EXPECT_GT(share(picture(), whole, window_test::fiery), 0.002);

    const auto* bag = airbag.getComponent<engine::MeshRenderer>();
    ASSERT_NE(bag, nullptr);
    const engine::Mesh* shape = bag->drawnMesh();
    ASSERT_NE(shape, nullptr);
    // An object's origin need not lie inside its mesh, so the point to look at is the middle of
    // the mesh's bounds, shifted by the renderer's centre and taken to world space.
    const engine::Vector3 middle = (shape->boundsMin() + shape->boundsMax()) * 0.5f;
    const auto place = around(e(), airbag.transformPoint(bag->centre + middle), 3);
    ASSERT_TRUE(place.has_value());
    const Rgba open = window_test::mean(picture(), *place);
    airbag.setActive(false);
    const Rgba hidden = window_test::mean(picture(), *place);
    airbag.setActive(true);
    EXPECT_GT(
        std::abs(open.r - hidden.r) + std::abs(open.g - hidden.g) + std::abs(open.b - hidden.b), 30)
        << "the airbag shows through the side window";
}

TEST_F(Pictures, ASwitchedOffObjectIsNotDrawn) {
    s.play({"wait 1f"});
    engine::GameObject& cube = object("DisplayCube");
    const auto place = around(e(), cube.position(), 5);
    ASSERT_TRUE(place.has_value());
    const auto orange = [](Rgba p) { return p.r > 140 && p.g > 50 && p.b < 60 && p.r > p.g; };
    // The square holds 100 pixels: more than 80 must be orange with the cube on, and fewer than 5
    // with it off.
    EXPECT_GT(share(picture(), *place, orange), 0.8);
    cube.setActive(false);
    EXPECT_LT(share(picture(), *place, orange), 0.05);
}

TEST_F(Pictures, AClickOrADragAtAWidgetsPlaceIsThePlayerActionOnThatWidget) {
    s.play({"wait 1f"});
    const app::ViewInput input = clickAt(window_test::rectOf(e(), "Canvas/NextCar"));
    const auto actions = app::screenActions(input);
    ASSERT_EQ(actions, std::vector<app::PlayerAction>{app::PlayerAction::Click{"Canvas/NextCar"}});
    std::string problem;
    // The click has only been read from the picture so far; the session changes when the action is
    // applied.
    ASSERT_TRUE(app::apply(*s.session, actions[0], problem)) << problem;
    s.play({"expect active Hatchback"});
    EXPECT_TRUE(app::screenActions(clickAt({600, 20, 10, 10})).empty()) << "nothing there";

    s.play({"click Canvas/Play", "wait-scene Sehir", "click Canvas/Mute", "wait 1f"});
    const render::ScreenRect volume = window_test::rectOf(e(), "Canvas/Volume");
    const float y = volume.y + volume.height / 2;
    // The press is one pixel inside the slider's right end. The pointer then moves to a quarter of
    // the width with the button still down, and the input of that second frame alone is kept, so
    // one slide is expected.
    view().view().setPointer(volume.x + volume.width - 1, y, true);
    picture();
    view().view().setPointer(volume.x + volume.width * 0.25f, y, true);
    app::ViewInput drag;
    picture(&drag);
    const auto slide = app::screenActions(drag);
    ASSERT_EQ(slide.size(), 1u);
    const auto* moved = std::get_if<app::PlayerAction::Slide>(&slide[0].what);
    ASSERT_NE(moved, nullptr);
    ASSERT_TRUE(app::apply(*s.session, slide[0], problem)) << problem;
    const float value = object("Canvas/Volume").getComponent<engine::Slider>()->value();
    EXPECT_NEAR(value, 0.25, 0.01);
    // Position on screen is allowed a small error, but the slider must hold exactly the number the
    // action carried.
    EXPECT_EQ(value, moved->value) << "the slider takes the pointer's value, unrounded";
}

} // namespace
