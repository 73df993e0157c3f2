/*
 * Drives the level carousel in a garage scene: stepping through pictures, recording the chosen
 * name in the static LevelSecSC::gidilecekLevel, and loading that name on LevelGit. Garage's
 * constructor ends after the scene swap, so a test must call step() once more before the carousel
 * has shown and recorded its first picture. From there the button methods are called directly and
 * their effects are read through the picker, the image and the static name. Because that name
 * outlives each engine, the test fixture resets it before every test.
 */
#include "game/levels/LevelSecSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Image.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using game::LevelSecSC;

namespace {

/// The garage with a level carousel over the pictures of the given names (each a level scene
/// of the build when `inBuild`), a picture image and, when `withPanel`, a hidden loading panel.
/// Loaded; the carousel's first frame has not run yet.
struct Garage {
    Engine e;
    Ref<LevelSecSC> picker;
    Ref<engine::Image> image;
    Ref<GameObject> panel;

    // The callback stores references into this object while the scene is built, so a Garage must
    // not be copied or moved afterwards. Without a panel, both `panel` and the picker's own
    // reference stay unset.
    explicit Garage(std::vector<std::string> pictures, bool withPanel = true) {
        std::vector<engine::SceneDefinition> build;
        build.push_back({"menu", [this, pictures, withPanel](engine::SceneBuilder& b) {
                             auto& img = b.addRoot("picture").addComponent<engine::Image>();
                             auto& p = b.addRoot("levels").addComponent<LevelSecSC>();
                             for (const auto& name : pictures) {
                                 p.resimListesi.push_back(e.assets().addSprite(name));
                             }
                             p.gosterilecekResim = img;
                             if (withPanel) {
                                 GameObject& loading = b.addRoot("loading");
                                 loading.setActive(false);
                                 p.yuklemePaneli = loading;
                                 panel = loading;
                             }
                             picker = p;
                             image = img;
                         }});
        // These three scenes are in the build whatever pictures are given, so a picture named
        // "moon" can be shown and recorded but its load is refused.
        for (const char* level : {"desert", "city", "snow"}) {
            build.push_back({level, {}});
        }
        e.scenes().setBuildList(std::move(build));
        e.scenes().loadScene("menu");
        // Performs the swap to the menu, which sets picker and image; the carousel's own first
        // frame falls in the next step.
        e.step();
    }

    // A new garage image has no sprite until the carousel sets one, hence the null check.
    std::string shownPicture() const { return image->sprite ? image->sprite->name : "(none)"; }
    std::string activeScene() { return e.scenes().activeScene().name(); }
};

class LevelSecSCTest : public testing::Test {
protected:
    // Runs before each test body, and for each parameter case too, so a name recorded by an
    // earlier test can't satisfy a later check.
    LevelSecSCTest() { LevelSecSC::gidilecekLevel.reset(); }
};

const std::vector<std::string> three{"desert", "city", "snow"};

// A start with `pictures`, a string of button presses and the index expected after the last press.
struct StepCase {
    std::vector<std::string> pictures;
    std::string presses; // '+' next, '-' previous
    int index;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.pictures.size() << " pictures, presses \"" << c.presses << "\" -> index " << c.index;
}

/// "Pictures3_NextNext", "Pictures1_None".
std::string testName(const StepCase& c) {
    std::string name = "Pictures" + std::to_string(c.pictures.size()) + "_";
    for (const char press : c.presses) {
        // Any character other than '+' counts as previous, in step with how the test below plays
        // the presses.
        name += press == '+' ? "Next" : "Previous";
    }
    return c.presses.empty() ? name + "None" : name;
}

} // namespace

// The base fixture derives from testing::Test rather than TestWithParam, so the parameter support
// is added as a second base and the static reset is kept.
class LevelSecSCSteps : public LevelSecSCTest, public testing::WithParamInterface<StepCase> {};

TEST_P(LevelSecSCSteps, WrapsAroundShowingAndRecordingEachPicture) {
    const StepCase& c = GetParam();
    Garage g(c.pictures);
    // Runs the carousel's first frame, which puts it at index 0; the presses count from there.
    g.e.step();
    // With three pictures, "-" goes from 0 back round to 2 and "--" on to 1, while "+++" passes 1
    // and 2 and returns to 0. With one picture both directions stay at 0.
    for (char press : c.presses) {
        press == '+' ? g.picker->YeniResim() : g.picker->OncekiResim();
    }
    const std::string expected = c.pictures[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(g.picker->mevcutIndeks(), c.index);
    EXPECT_EQ(g.shownPicture(), expected);
    EXPECT_EQ(LevelSecSC::gidilecekLevel, expected);
}

INSTANTIATE_TEST_SUITE_P(Carousel, LevelSecSCSteps,
                         testing::Values(StepCase{three, "", 0}, StepCase{three, "++", 2},
                                         StepCase{three, "+++", 0}, StepCase{three, "-", 2},
                                         StepCase{three, "--", 1}, StepCase{three, "-+", 0},
                                         StepCase{{"city"}, "+", 0}, StepCase{{"city"}, "-", 0}),
                         [](const auto& info) { return testName(info.param); });

TEST_F(LevelSecSCTest, EveryEntryIntoTheGarageStartsAtTheFirstPicture) {
    LevelSecSC::gidilecekLevel = "snow"; // played on an earlier visit
    Garage g(three);
    EXPECT_EQ(LevelSecSC::gidilecekLevel, "snow") << "recorded at the first frame, not before";
    g.e.step();
    EXPECT_EQ(g.picker->mevcutIndeks(), 0);
    EXPECT_EQ(g.shownPicture(), "desert");
    EXPECT_EQ(LevelSecSC::gidilecekLevel, "desert");
}

TEST_F(LevelSecSCTest, WithoutPicturesNothingChanges) {
    // Both an unset and a set name must survive, which tells "left alone" apart from "cleared" and
    // from "overwritten".
    for (const std::optional<std::string>& before :
         {std::optional<std::string>{}, std::optional<std::string>{"city"}}) {
        LevelSecSC::gidilecekLevel = before;
        Garage g({});
        // The image has no sprite of its own here, so it gets one that the carousel doesn't know;
        // a carousel that cleared the picture would then be noticed.
        const auto keep = g.e.assets().addSprite("kept");
        g.image->sprite = keep;
        // The first frame and both buttons each run with an empty list, where there is no valid
        // index to wrap to.
        g.e.step();
        g.picker->YeniResim();
        g.picker->OncekiResim();
        EXPECT_EQ(LevelSecSC::gidilecekLevel, before);
        EXPECT_EQ(g.image->sprite, keep);
        EXPECT_EQ(g.picker->mevcutIndeks(), 0);
    }
}

TEST_F(LevelSecSCTest, PlayShowsThePanelAtOnceAndLoadsTheRecordedLevel) {
    Garage g(three);
    g.e.step();
    // Moves from "desert" to "city", so the load can't pass by simply taking the first picture.
    g.picker->YeniResim();
    g.picker->LevelGit();
    EXPECT_TRUE(g.panel->activeSelf()) << "shown inside the button press";
    EXPECT_EQ(g.picker->routineCount(), 1u) << "the load is under way: the routine waits";
    EXPECT_TRUE(g.e.scenes().loadPending());
    g.e.run(10);
    EXPECT_EQ(g.activeScene(), "city");
    // The reference tests false once its object is destroyed with the old scene, so the picker
    // must not be dereferenced after the swap.
    EXPECT_FALSE(g.picker) << "the picker went with the garage";
}

TEST_F(LevelSecSCTest, TheNameIsFixedWhenPlayIsPressed) {
    Garage g(three);
    g.e.step();
    // The request is made with "desert", the picture at index 0; the two presses that follow move
    // the static name to "snow" without changing the load.
    g.picker->LevelGit();
    g.picker->YeniResim(); // the picture buttons still work during the load
    g.picker->YeniResim();
    EXPECT_EQ(LevelSecSC::gidilecekLevel, "snow");
    g.e.run(10);
    EXPECT_EQ(g.activeScene(), "desert");
}

TEST_F(LevelSecSCTest, WithoutALoadingPanelTheLevelStillLoads) {
    Garage g(three, false);
    testing_support::LogCapture log(g.e.log());
    g.e.step();
    g.picker->LevelGit();
    g.e.run(10);
    EXPECT_EQ(g.activeScene(), "desert");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(LevelSecSCTest, RefusedNameEndsTheRoutineInsideTheCallAndKeepsTheGarage) {
    // The pictures to offer and the one log line expected when the level is requested.
    struct Case {
        std::vector<std::string> pictures;
        std::string error;
    };
    for (const Case& c :
         {Case{{}, "Scene '' couldn't be loaded because it is not in the build list"},
          Case{{"moon"},
               "Scene 'moon' couldn't be loaded because it is not in "
               "the build list"}}) {
        // The fixture resets the name once per test, but this loop builds two garages, so the
        // second needs its own reset.
        LevelSecSC::gidilecekLevel.reset();
        Garage g(c.pictures);
        // Attached after the garage is built and before its first frame, so the comparison below
        // covers that frame, the press and the ten frames after it.
        testing_support::LogCapture log(g.e.log());
        // With no pictures this frame records nothing, so the name stays reset; with "moon" it
        // records a name that the build lacks.
        g.e.step();
        g.picker->LevelGit();
        EXPECT_EQ(g.picker->routineCount(), 0u) << "no handle: ended before any yield";
        EXPECT_TRUE(g.panel->activeSelf());
        g.e.run(10);
        EXPECT_EQ(g.activeScene(), "menu");
        EXPECT_TRUE(g.panel->activeSelf()) << "the panel stays shown";
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.error});
    }
}
