// What the player sees, as properties of the pictures: shadows on the road, cars of their own
// shapes, buttons a thumb can hit on a phone, and cameras that keep the car in sight.
#include "GameInView.hpp"
#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Light.hpp"
#include "platform/render/ScreenLayout.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using render::Rgba;
using window_test::around;
using window_test::mean;
using window_test::view;

// Tests here place a camera, draw, and compare pictures. maskOf is the base: it gives one flag per
// pixel, and pixelsOf counts the flags that are set. A test that places the camera itself calls
// stopMoving first, or the camera's own component could move it again as the game runs.
struct Looks : window_test::GameInView {
    /// Which pixels of the picture `o` changes: drawn with it and without it.
    std::vector<bool> maskOf(engine::GameObject& o) {
        // The object's active state is all that is changed between the two pictures, so a pixel
        // that differs is one the object affects, by its shadow as well as by its body. The object
        // is left active whatever it was before, so call this with an object that is already on.
        const render::Picture with = picture();
        o.setActive(false);
        const render::Picture without = picture();
        o.setActive(true);
        std::vector<bool> mask;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                const Rgba a = with.at(x, y), b = without.at(x, y);
                // The three channel differences are added up. A change of 8 in each channel gives
                // 24 and does not count, while 8, 8 and 9 give 25 and do.
                mask.push_back(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >
                               24);
            }
        }
        // The mask runs row by row from the top, so pixel (x, y) is at y * width + x. The shadow
        // test looks pixels up by that formula.
        return mask;
    }
    /// Stops what moves a camera each frame, so that the test places it.
    static void stopMoving(engine::GameObject& camera) {
        // Components are matched by type name, and the others on the camera go on running. Nothing
        // enables these again: the session belongs to the fixture, so the change ends with the
        // test.
        for (const auto& c : camera.components()) {
            if (c->typeName() == "AutoRotateCamera" || c->typeName() == "FollowCamera") {
                c->setEnabled(false);
            }
        }
    }
    /// How many pixels of the picture `o` shows in.
    std::size_t pixelsOf(engine::GameObject& o) {
        std::size_t n = 0;
        for (const bool m : maskOf(o)) {
            n += m ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Looks, AShadowDarkensTheRoadUnderACar) {
    s.play({"click Canvas/Play", "wait-scene Sehir", "wait 2f"});
    auto* sun = object("Sun").getComponent<engine::Light>();
    ASSERT_NE(sun, nullptr);
    // Seen from above, the road around the player's car, less the car itself: what darkens
    // there when the sun casts shadows is the car's shadow.
    engine::GameObject& car = object("Sedan");
    engine::GameObject& camera = object("FollowCamera");
    stopMoving(camera);
    // The offset of -4 along z keeps the line of sight off the exact vertical, where a direction
    // alone does not settle which way is up in the picture.
    camera.setPosition(car.position() + engine::Vector3{0, 12, -4});
    camera.lookAt(car.position());
    // The rectangle depends on the camera as it stands now, so this has to come after the camera
    // is placed. A half side of 60 gives a square of 120 by 120 pixels.
    const auto place = around(e(), car.position(), 60);
    ASSERT_TRUE(place.has_value());
    // Shadows go off before the mask is taken. With them on, the mask would hold the shadow's
    // pixels too, and the loop below would skip the very pixels it is meant to count.
    sun->shadows = false;
    const std::vector<bool> body = maskOf(car); // without its shadow
    const render::Picture open = picture();
    sun->shadows = true;
    const render::Picture shaded = picture();
    const auto brightness = [](Rgba p) { return p.r + p.g + p.b; };
    int darkened = 0;
    for (int y = std::max(0, int(place->y));
         y < std::min(open.height(), int(place->y + place->height)); ++y) {
        for (int x = std::max(0, int(place->x));
             x < std::min(open.width(), int(place->x + place->width)); ++x) {
            // A pixel counts when it is off the car and has lost more than a fifth of its
            // brightness. If the channels add up to 300 without shadows, they must add up to less
            // than 240 with them.
            if (!body[std::size_t(y) * open.width() + x] &&
                brightness(shaded.at(x, y)) < 0.8 * brightness(open.at(x, y))) {
                ++darkened;
            }
        }
    }
    EXPECT_GT(darkened, 200) << "pixels of the road in the car's shadow";
}

TEST_F(Looks, TheRoadThePavementAndTheGrassShowTheirTextures) {
    s.play({"click Canvas/Play", "wait-scene Sehir", "wait 2f"});
    engine::GameObject& camera = object("FollowCamera");
    stopMoving(camera);
    // The spread of brightness over a patch of each surface seen from close above, with its
    // texture and in its plain colour.
    struct Surface {
        const char* material;
        engine::Vector3 at;
    };
    // The camera goes 2.5 above each point and looks straight at it, so the 80-pixel square lies
    // around the middle of the picture and the loops below read it without clamping.
    for (const Surface surface : {Surface{"Road", {3, 0, 20}}, Surface{"Pavement", {10, 0.15f, 20}},
                                  Surface{"Grass", {60, 0, -200}}}) {
        SCOPED_TRACE(surface.material);
        camera.setPosition(surface.at + engine::Vector3{0, 2.5f, -0.5f});
        camera.lookAt(surface.at);
        const auto place = around(e(), surface.at, 40);
        ASSERT_TRUE(place.has_value());
        // This is the standard deviation of brightness over the patch, from a picture drawn anew
        // at each call, so it shows the material as it is at that moment. The mean comes in whole
        // numbers per channel, which makes m slightly coarse.
        const auto spread = [&] {
            const render::Picture p = picture();
            const double m = (mean(p, *place).r + mean(p, *place).g + mean(p, *place).b) / 3.0;
            double sum = 0;
            int n = 0;
            for (int y = int(place->y); y < int(place->y + place->height); ++y) {
                for (int x = int(place->x); x < int(place->x + place->width); ++x) {
                    const Rgba c = p.at(x, y);
                    const double v = (c.r + c.g + c.b) / 3.0 - m;
                    sum += v * v;
                    ++n;
                }
            }
            return std::sqrt(sum / std::max(n, 1));
        };
        engine::Material& material = *e().assets().material(surface.material);
        // The name and the size are kept before the material is changed, and put back before the
        // check, so that a failed check leaves the material as it was.
        const std::string texture = material.texture();
        const float size = material.textureSize();
        ASSERT_FALSE(texture.empty());
        const double textured = spread();
        material.setTexture("", 1);
        const double plain = spread();
        material.setTexture(texture, size);
        // A plain surface may still vary a little in brightness, so the textured patch is measured
        // against it and not against zero. With a plain spread of 0.5 the textured one must exceed
        // 2.
        EXPECT_GT(textured, plain + 1.5) << "brightness spread, textured and plain";
    }
}

TEST_F(Looks, EachCarOfTheGarageHasASilhouetteOfItsOwn) {
    s.play({"wait 2f"});
    // One view for all: the orbit stopped where it stands.
    engine::GameObject& camera = object("ShowroomCamera");
    stopMoving(camera);
    // The masks are compared index by index, so the camera must stay in one place while the three
    // cars take turns.
    camera.setPosition({-7, 2.5f, -9});
    camera.lookAt({0, 1, 0});
    std::vector<std::pair<std::string, std::vector<bool>>> masks;
    for (const char* car : {"Sedan", "Hatchback", "Bus"}) {
        // The mask is taken before the click that brings the next car, so the list must follow the
        // order in which the garage shows the cars.
        masks.emplace_back(car, maskOf(object(car)));
        s.play({"click Canvas/NextCar", "wait 1f"});
    }
    for (std::size_t i = 0; i < masks.size(); ++i) {
        for (std::size_t j = i + 1; j < masks.size(); ++j) {
            // The overlap is the pixels in both masks divided by the pixels in either. With 3000
            // shared of 4000 covered it is 0.75 and passes; with 3400 of 4000 it is 0.85 and
            // fails.
            std::size_t both = 0, either = 0;
            for (std::size_t p = 0; p < masks[i].second.size(); ++p) {
                both += masks[i].second[p] && masks[j].second[p] ? 1 : 0;
                either += masks[i].second[p] || masks[j].second[p] ? 1 : 0;
            }
            ASSERT_GT(either, 0u);
            EXPECT_LT(double(both) / double(either), 0.8)
                << masks[i].first << " and " << masks[j].first << " cover the same pixels";
        }
    }
}

TEST_F(Looks, InAPortraitPhoneWindowEveryButtonIsAThumbHigh) {
    // The layout is worked out for a 720 by 1280 window without drawing anything, so the shared
    // view keeps its own size.
    const render::ScreenLayout phone(720, 1280);
    const auto check = [&](const char* where) {
        for (const render::ScreenWidget& w : render::screenWidgets(e(), phone)) {
            if (w.button != nullptr) {
                EXPECT_GE(w.rect.height, 48) << where << ": " << w.path;
                EXPECT_GE(w.rect.width, 48) << where << ": " << w.path;
            }
        }
    };
    s.play({"wait 2f"});
    check("garage");
    s.play({"click Canvas/ColourButton"});
    check("paint");
    s.play({"click Canvas/ColourButton", "click Canvas/Play", "wait-scene Sehir", "wait 2f"});
    check("level");
    s.play({"drive 1 0", "wait 14"});
    // Without this the last check could pass on a screen where the run-end buttons have not
    // appeared.
    ASSERT_TRUE(object("Canvas/RunEnd").activeInHierarchy());
    check("run end");
}

TEST_F(Looks, TheOrbitCameraSeesTheCarAllTheWayRound) {
    // A car turns at 12 degrees a second, the bus at 6 on a wider orbit: each looked at every
    // 15 degrees of a full turn, once the orbit has reached its radius.
    struct Orbit {
        const char* car;
        int nextCarClicks;
        const char* settle;
        const char* step;
    };
    // Both orbits run in one session, so the order matters: the bus is two clicks on from the
    // sedan. The steps follow from the speeds: 12 degrees a second for 1.25 s and 6 for 2.5 s are
    // both 15 degrees.
    for (const Orbit& orbit :
         {Orbit{"Sedan", 0, "wait 2f", "wait 1.25"}, Orbit{"Bus", 2, "wait 8", "wait 2.5"}}) {
        SCOPED_TRACE(orbit.car);
        for (int i = 0; i < orbit.nextCarClicks; ++i) {
            s.play({"click Canvas/NextCar"});
        }
        s.play({orbit.settle});
        for (int step = 0; step < 24; ++step) {
            // The car is looked at before the step is played, so the 24 looks run from 0 to 345
            // degrees. The limit of 2000 pixels is just under one percent of a 640 by 360 picture.
            EXPECT_GT(pixelsOf(object(orbit.car)), 2000u) << "at " << step * 15 << " degrees";
            s.play({orbit.step});
        }
    }
}

TEST_F(Looks, TheFollowCameraKeepsThePlayersCarInViewThroughTheCrash) {
    s.play({"click Canvas/Play", "wait-scene Sehir", "wait 2f", "drive 1 0"});
    // The camera is left to follow by itself here. The 28 looks are 0.25 s apart, so the last one
    // is at 6.75 s.
    for (int step = 0; step < 28; ++step) {
        EXPECT_GT(pixelsOf(object("Sedan")), 1500u) << "at " << step * 0.25 << " s";
        s.play({"wait 0.25"});
    }
}

TEST_F(Looks, ANearCarLooksTheSameWithCoarseFarMeshesAndAFarCarDrawsFewerTriangles) {
    s.play({"click Canvas/Play", "wait-scene Sehir", "wait 2f"});
    engine::GameObject& car = object("Sedan");
    engine::GameObject& camera = object("FollowCamera");
    stopMoving(camera);
    app::GameView& game = view().view();
    const auto detail = [&](bool on) {
        game.setLevelOfDetail(on);
        return picture();
    };

    camera.setPosition(car.position() + engine::Vector3{1.5f, 2, -5});
    camera.lookAt(car.position());
    const auto place = around(e(), car.position(), 70);
    ASSERT_TRUE(place.has_value());
    // The coarse picture is drawn first, which leaves the level of detail off after this line.
    // Later code sets it again through the lambda.
    const render::Picture coarse = detail(true), full = detail(false);
    int differing = 0, pixels = 0;
    for (int y = std::max(0, int(place->y)); y < std::min(full.height(), int(place->y + 140));
         ++y) {
        for (int x = std::max(0, int(place->x)); x < std::min(full.width(), int(place->x + 140));
             ++x) {
            const Rgba a = coarse.at(x, y), b = full.at(x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
            ++pixels;
        }
    }
    // Half a percent of the pixels may differ. When the whole square of 140 by 140 is on the
    // picture, that is fewer than 98 of 19600.
    EXPECT_LT(differing, pixels / 200) << "of " << pixels << " pixels around the near car";

    // What the car alone costs, far down the street: the picture's triangles with it and
    // without it.
    camera.setPosition(car.position() + engine::Vector3{0, 6, -150});
    camera.lookAt(car.position());
    // The counts belong to the picture drawn last, so the first must be kept before the car is
    // hidden and the scene drawn again. Subtracting cancels the scenery and leaves the car's
    // share.
    const auto carTriangles = [&](bool on) {
        detail(on);
        const std::size_t with = game.stats().triangles;
        car.setActive(false);
        picture();
        car.setActive(true);
        return with - game.stats().triangles;
    };
    // Both counts are taken at the same distance: the name near stands for the far car drawn at
    // full detail. If the coarse car costs 500 triangles, the full one must cost more than 2000.
    const std::size_t far = carTriangles(true), near = carTriangles(false);
    EXPECT_GT(far, 0u) << "the far car is drawn";
    EXPECT_LT(far * 4, near) << far << " triangles far, " << near << " at full detail";
    // The view is shared by the whole test program, so the setting has to be put back for the
    // tests that follow.
    game.setLevelOfDetail(true);
}

} // namespace
