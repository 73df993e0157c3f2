/*
 * Checks how render::ScreenLayout turns an object's engine::Layout into a rectangle of the window,
 * and how screenWidgets and widgetAt use such rectangles to list what is drawn and to find what a
 * click reaches. The first tests call rectOf directly on objects prepared by layOut. The Screen
 * fixture puts its objects under one Canvas and builds the widget list anew for each query, so a
 * test can change the tree and simply ask again.
 */
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Layout.hpp"
#include "platform/engine/Text.hpp"
#include "platform/render/ScreenLayout.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Anchor;
using render::ScreenRect;

// Returns the new component so that a caller can also set what is not a parameter here, as the
// stretch test does.
engine::Layout& layOut(engine::GameObject& o, Anchor a, engine::Vector2 offset,
                       engine::Vector2 size) {
    auto& l = o.addComponent<engine::Layout>();
    l.anchor = a;
    l.offset = offset;
    l.size = size;
    return l;
}

struct AnchorCase {
    Anchor anchor;
    engine::Vector2 offset;
    ScreenRect expected; // on a 1280 x 720 window
};

TEST(ScreenLayout, AnAnchorPutsTheRectangleOnTheSamePointOfTheScreen) {
    // The anchor is the same point on the window and on the rectangle, and the offset is added
    // after: for Right, x is 1280 - 100 - 40 = 1140 and y is (720 - 50) / 2 = 335.
    const AnchorCase cases[] = {
        {Anchor::TopLeft, {10, 20}, {10, 20, 100, 50}},
        {Anchor::Top, {0, 0}, {590, 0, 100, 50}},
        {Anchor::Centre, {0, 0}, {590, 335, 100, 50}},
        {Anchor::Right, {-40, 0}, {1140, 335, 100, 50}},
        {Anchor::BottomRight, {-40, -40}, {1140, 630, 100, 50}},
        {Anchor::BottomLeft, {40, -40}, {40, 630, 100, 50}},
    };
    engine::Engine e;
    for (const AnchorCase& c : cases) {
        engine::GameObject& o = e.createObject("w");
        layOut(o, c.anchor, c.offset, {100, 50});
        EXPECT_EQ(render::ScreenLayout(1280, 720).rectOf(o), c.expected)
            << engine::anchorName(c.anchor);
    }
}

TEST(ScreenLayout, ReferencePixelsScaleToTheWindowAndAWiderWindowKeepsTheEdges) {
    engine::Engine e;
    engine::GameObject& o = e.createObject("w");
    layOut(o, Anchor::BottomRight, {-40, -40}, {100, 50});
    // Half the reference size: everything at half scale.
    EXPECT_EQ(render::ScreenLayout(640, 360).rectOf(o), (ScreenRect{570, 315, 50, 25}));
    // Wider than 16:9: the height decides the scale, the right edge stays the right edge.
    EXPECT_EQ(render::ScreenLayout(2000, 720).rectOf(o), (ScreenRect{1860, 630, 100, 50}));
    // A portrait phone: the short side, its width, decides; reference pixels stay one to one.
    EXPECT_EQ(render::ScreenLayout(720, 1280).rectOf(o), (ScreenRect{580, 1190, 100, 50}));
    // The short side is again the width: 1080 / 720 = 1.5.
    EXPECT_EQ(render::ScreenLayout(1080, 1920).scale(), 1.5f);
}

TEST(ScreenLayout, ChildrenAreLaidOutInTheirParentsRectangleAndStretchFillsIt) {
    engine::Engine e;
    engine::GameObject& panel = e.createObject("panel");
    // The panel lands at x 40 and y 720 - 64 - 120 = 536. The swatch is then at x 40 + 72 = 112
    // and, being as tall as the panel, at the same y.
    layOut(panel, Anchor::BottomLeft, {40, -120}, {352, 64});
    engine::GameObject& swatch = panel.createChild("swatch");
    layOut(swatch, Anchor::Left, {72, 0}, {64, 64});
    engine::GameObject& filler = panel.createChild("filler");
    // With stretch set, neither the 1 x 1 size nor the anchor counts.
    layOut(filler, Anchor::Centre, {}, {1, 1}).stretch = true;
    engine::GameObject& loose = panel.createChild("loose");
    const render::ScreenLayout layout(1280, 720);
    EXPECT_EQ(layout.rectOf(swatch), (ScreenRect{112, 536, 64, 64}));
    EXPECT_EQ(layout.rectOf(filler), layout.rectOf(panel));
    EXPECT_FALSE(layout.rectOf(loose).has_value()) << "no Layout, not on screen";
}

struct Screen : testing::Test {
    engine::Engine e;
    // Declared after e because its initialiser uses e, and members are initialised in order of
    // declaration. The canvas has no Layout, so its children are placed against the whole window.
    engine::GameObject& canvas = e.createObject("Canvas");

    engine::GameObject& button(const char* name, engine::Vector2 offset) {
        engine::GameObject& o = canvas.createChild(name);
        layOut(o, Anchor::TopLeft, offset, {100, 100});
        o.addComponent<engine::Image>();
        o.addComponent<engine::Button>();
        return o;
    }
    std::vector<render::ScreenWidget> widgets() {
        return render::screenWidgets(e, render::ScreenLayout(1280, 720));
    }
    std::string at(float x, float y) {
        // The list stays in a local so that it outlives the pointer found in it until the path is
        // copied out.
        const auto all = widgets();
        const render::ScreenWidget* w = render::widgetAt(all, x, y);
        return w != nullptr ? w->path : "nothing";
    }
};

TEST_F(Screen, AClickReachesTheTopmostVisibleButtonAndPicturesOnTopCoverWhatIsUnder) {
    button("Under", {0, 0});
    // Under covers 0 to 100 on both axes and Over 50 to 150, so (25, 25) meets one button and (75,
    // 75) meets both.
    engine::GameObject& over = button("Over", {50, 50});
    EXPECT_EQ(at(25, 25), "Canvas/Under");
    EXPECT_EQ(at(75, 75), "Canvas/Over") << "the later one is drawn on top";
    over.setActive(false);
    EXPECT_EQ(at(75, 75), "Canvas/Under");
    over.setActive(true);
    // Only the Button is disabled; the Image of the same object stays enabled and still covers.
    over.getComponent<engine::Button>()->setEnabled(false);
    EXPECT_EQ(at(75, 75), "nothing") << "a disabled button on top takes no click, nor passes it";
    engine::GameObject& cover = canvas.createChild("Cover");
    layOut(cover, Anchor::TopLeft, {}, {1280, 720});
    cover.addComponent<engine::Image>();
    EXPECT_EQ(at(25, 25), "nothing") << "a panel over the buttons";
    cover.getComponent<engine::Image>()->setEnabled(false);
    cover.addComponent<engine::Text>().text = "a label over the buttons";
    EXPECT_EQ(at(25, 25), "Canvas/Under") << "a label alone does not cover";
    EXPECT_EQ(at(500, 500), "nothing");
}

TEST_F(Screen, OnlyActiveObjectsWithALayoutAndAWidgetAreOnScreenInTreeOrder) {
    button("A", {0, 0});
    button("B", {200, 0}).setActive(false);
    canvas.createChild("NoLayout").addComponent<engine::Image>();
    layOut(canvas.createChild("NoWidget"), Anchor::Centre, {}, {10, 10});
    button("C", {400, 0});
    std::vector<std::string> paths;
    for (const auto& w : widgets()) {
        paths.push_back(w.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas/A", "Canvas/C"}));
}

} // namespace
