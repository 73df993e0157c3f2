/*
 * Checks a carousel that shows one car at a time on a display stand. Garage loads a scene holding
 * the stand and the selector, then stops just short of the selector's first frame, which is when
 * the chosen car appears. From there the tests press NextCar and PreviousCar and compare the
 * shared index, the current car and the scene's live roots. The index is static and outlives each
 * scene, so it can also arrive with a value that does not fit the carousel.
 */
#include "game/garage/CarSelector.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::ObjectTemplate;
using engine::Quaternion;
using engine::Ref;
using engine::TemplateRef;
using engine::Vector3;
using game::CarSelector;

namespace {

const Vector3 standPosition{4, 0.5f, -2};
const Quaternion standRotation = Quaternion::euler(0, 90, 0);

/// A garage scene with a display stand and a carousel of `count` cars named car0, car1, ...,
/// loaded and run up to the carousel's first frame.
struct Garage {
    Engine e;
    Ref<CarSelector> selector;

    explicit Garage(int count, int startIndex = 0) {
        // Static state carries over from one test to the next in the same process, so each Garage
        // sets it before the scene exists.
        CarSelector::carIndex = startIndex;
        std::vector<TemplateRef> cars;
        for (int i = 0; i < count; ++i) {
            // The builder does nothing to the object, so a car is recognised by its name alone.
            cars.push_back(std::make_shared<const ObjectTemplate>("car" + std::to_string(i),
                                                                  [](GameObject&) {}));
        }
        // The callback captures this and fills in selector when the scene is built, so the Garage
        // must stay at the same address until then. The templates are captured by value and
        // outlive this constructor's local vector.
        e.scenes().setBuildList({{"menu", [this, cars](engine::SceneBuilder& b) {
                                      GameObject& stand = b.addRoot("stand");
                                      stand.setLocalPosition(standPosition);
                                      stand.setLocalRotation(standRotation);
                                      auto& s = b.addRoot("garage").addComponent<CarSelector>();
                                      s.carPrefabs = cars;
                                      s.carDisplayTransform = stand;
                                      selector = s;
                                  }}});
        // The load takes effect in the step that follows; before that step selector is still
        // empty.
        e.scenes().loadScene("menu");
        e.step(); // the swap
    }

    /// The cars standing in the scene: live root objects whose name starts with "car".
    std::vector<std::string> liveCars() {
        std::vector<std::string> names;
        for (const auto& root : e.scenes().activeScene().roots()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Roots already marked destroyed are left out, which keeps a replaced car from
            // being counted.
            if (!root->isDestroyed() && root->name().rfind("car", 0) == 0) {
                names.push_back(root->name());
            }
        }
        return names;
    }
};

void expectOnStand(const GameObject& car) {
    // The car takes over the stand's pose without becoming its child, so it must be a root object
    // itself.
    EXPECT_EQ(car.parent(), nullptr);
    EXPECT_EQ(car.position(), standPosition);
    // Rotations are compared by the angle between them, which tolerates rounding in the
    // quaternion's components.
    EXPECT_LT(engine::angleBetween(car.rotation(), standRotation), 0.01f);
}

} // namespace

TEST(CarSelector, FirstFrameRestoresNormalSpeedAndShowsTheChosenCar) {
    Garage g(3, 1);
    // Set after the load and before the first frame, so the return to 1 must come from that frame.
    g.e.time().setTimeScale(0.6f);                       // as a level left in slow motion
    EXPECT_EQ(g.liveCars(), std::vector<std::string>{}); // no car before the first frame
    g.e.step();
    EXPECT_EQ(g.e.time().timeScale(), 1.0f);
    ASSERT_TRUE(g.selector->currentCar());
    EXPECT_EQ(g.selector->currentCar()->name(), "car1");
    expectOnStand(*g.selector->currentCar());
    EXPECT_EQ(g.liveCars(), std::vector<std::string>{"car1"});
}

namespace {

struct StepCase {
    int count;
    int startIndex;
    bool next;
    int expectedIndex;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << (c.next ? "next" : "previous") << " from " << c.startIndex << " of " << c.count
        << " cars -> " << c.expectedIndex;
}

/// "NextFrom2Of3", "PreviousFrom0Of1".
std::string testName(const StepCase& c) {
    return (c.next ? "NextFrom" : "PreviousFrom") + std::to_string(c.startIndex) + "Of" +
           std::to_string(c.count);
}

} // namespace

class CarSelectorStep : public testing::TestWithParam<StepCase> {};

TEST_P(CarSelectorStep, WrapsAroundAndReplacesTheCarOnDisplay) {
    const StepCase c = GetParam();
    Garage g(c.count, c.startIndex);
    g.e.step();
    // A reference, not a pointer: it turns false once its car is destroyed, which is what the
    // check after the press relies on.
    const Ref<GameObject> before = g.selector->currentCar();
    ASSERT_TRUE(before);

    c.next ? g.selector->NextCar() : g.selector->PreviousCar();

    EXPECT_EQ(CarSelector::carIndex, c.expectedIndex);
    EXPECT_FALSE(before) << "the car shown before is destroyed, even when the index stays";
    ASSERT_TRUE(g.selector->currentCar());
    // Names cannot tell the cars apart in a one-car carousel, where car0 replaces car0, so
    // identity is compared.
    EXPECT_FALSE(g.selector->currentCar().sameTarget(before));
    EXPECT_EQ(g.selector->currentCar()->name(), "car" + std::to_string(c.expectedIndex));
    expectOnStand(*g.selector->currentCar());
    // A further frame must neither bring back the old car nor add another.
    g.e.step();
    EXPECT_EQ(g.liveCars(), std::vector<std::string>{"car" + std::to_string(c.expectedIndex)});
}

// Covers both wraps (2 to 0 and 0 to 2 of 3), a plain step each way, and a single car, where
// either button leads back to index 0.
INSTANTIATE_TEST_SUITE_P(Carousel, CarSelectorStep,
                         testing::Values(StepCase{3, 2, true, 0}, StepCase{3, 0, false, 2},
                                         StepCase{3, 0, true, 1}, StepCase{3, 2, false, 1},
                                         StepCase{1, 0, true, 0}, StepCase{1, 0, false, 0}),
                         [](const auto& info) { return testName(info.param); });

TEST(CarSelector, EmptyCarouselReportsOnceAndItsButtonsDoNothing) {
    Garage g(0);
    testing_support::LogCapture log(g.e.log());
    g.e.step();
    // With no cars the press has to stop before any wrapping, since a remainder by a count of 0 is
    // undefined in C++. It also stays silent: the one log entry dates from the first frame.
    g.selector->NextCar();
    g.selector->PreviousCar();
    g.e.step();
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(CarSelector::carIndex, 0);
    EXPECT_FALSE(g.selector->currentCar());
    // Normal speed is restored even when there is no car to show.
    EXPECT_EQ(g.e.time().timeScale(), 1.0f);
}

TEST(CarSelector, IndexBeyondThisCarouselShowsNothingInsteadOfReadingPastIt) {
    Garage g(2, 5); // a garage with more cars set the index
    testing_support::LogCapture log(g.e.log());
    g.e.step();
    // The bad index is reported and nothing is shown, yet the selector stays usable: the press
    // below wraps 6 % 2 to 0 and shows car0.
    EXPECT_FALSE(g.selector->currentCar());
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
    g.selector->NextCar(); // (5 + 1) % 2
    EXPECT_EQ(CarSelector::carIndex, 0);
    EXPECT_EQ(g.selector->currentCar()->name(), "car0");
}
