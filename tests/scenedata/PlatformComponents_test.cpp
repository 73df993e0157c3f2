/*
 * Writes small YAML scenes into a temporary content folder, loads them through a registry that
 * knows the engine and package components, and checks the outcome. A successful load is installed
 * in an engine, the scene is requested by name, and the engine is stepped before its objects are
 * read. Values are then read straight from the components, or as text through the registry's field
 * descriptions. Faulty records are judged from the load result alone, because they leave no
 * content to install.
 */
#include "TempContent.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/EngineComponents.hpp"
#include "platform/scenedata/PackageComponents.hpp"
#include "platform/scenedata/Registry.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/DamageablePart.hpp"

#include <gtest/gtest.h>

namespace {

// Covers the less plain ways to write a value: a reference to a part that appears further down the
// file (Car/Engine), a transition without a from state, and a startHealth given as an explicit
// null with ~.
constexpr const char* kScene = R"(
objects:
  - name: Door
    components:
      - Collider: {shape: sphere, radius: 2, isTrigger: true}
      - Animator:
          defaultState: Closed
          states:
            - {name: Closed, length: 1}
            - {name: Open, length: 1.5, speed: 2, speedParameter: Direction, loop: true}
          transitions:
            - {from: Closed, to: Open, bool: yavak}
            - {to: Closed, bool: yavak, value: false}
          floatParameters: {Direction: 1}
          boolParameters: {yavak: false}
      - AudioSource: {clip: creak, volume: 0.25, loop: true}
      - MeshRenderer: {material: CarBody}
  - name: Car
    components:
      - CarController: {aiThrottle: 1, enginePart: Car/Engine}
    children:
      - name: Engine
        components:
          - DamageablePart: {maxHealth: 50, startHealth: 20}
  - name: Wreck
    components:
      - DamageablePart: {startHealth: ~}
)";

// Does a whole load in its constructor and keeps the pieces together. Members are destroyed in
// reverse order, so the result goes before the registry and the content folder.
struct Loaded {
    scenedata_test::TempContent content;
    scenedata::Registry registry;
    scenedata::LoadResult result;

    explicit Loaded(const std::string& scene) {
        // The name level has to match the file name scenes/level.yaml below and the name the tests
        // give to loadScene.
        content.write("build.yaml", "scenes: [level]\n");
        content.write("assets.yaml", "clips: {creak: 2}\nmaterials: {CarBody: \"#336699\"}\n");
        content.write("scenes/level.yaml", scene);
        // Both sets of types go into the registry before loadContent receives it, since the scenes
        // use components from either set.
        scenedata::registerEngineComponents(registry);
        scenedata::registerPackageComponents(registry);
        result = scenedata::loadContent(content.dir(), registry);
    }
};

} // namespace

TEST(PlatformComponents, EngineAndPackageComponentsLoadFromSceneData) {
    Loaded l(kScene);
    // The check for an empty list keeps faults[0] from being read when there is no fault to print.
    ASSERT_TRUE(l.result.content) << (l.result.faults.empty() ? "" : l.result.faults[0].text());
    engine::Engine e;
    scenedata::install(l.result.content, e);
    e.scenes().loadScene("level");
    // The requested scene takes over during a step, so the active scene is only fetched
    // afterwards.
    e.step();
    engine::Scene& scene = e.scenes().activeScene();

    auto* door = scene.find("Door");
    ASSERT_NE(door, nullptr);
    auto* collider = door->getComponent<engine::Collider>();
    EXPECT_EQ(collider->shape, engine::Collider::Shape::Sphere);
    EXPECT_FLOAT_EQ(collider->radius, 2);
    EXPECT_TRUE(collider->isTrigger);
    auto* animator = door->getComponent<engine::Animator>();
    ASSERT_EQ(animator->states.size(), 2u);
    EXPECT_EQ(animator->states[1].speedParameter, "Direction");
    EXPECT_TRUE(animator->states[1].loop);
    ASSERT_EQ(animator->transitions.size(), 2u);
    EXPECT_EQ(animator->transitions[1].from, "");
    // The two transitions are opposites: the first leaves value out and is taken when yavak is
    // true, this one asks for false.
    EXPECT_FALSE(animator->transitions[1].value);
    EXPECT_EQ(animator->currentState(), "Closed");
    animator->setBool("yavak", true);
    e.step();
    EXPECT_EQ(animator->currentState(), "Open");
    auto* audio = door->getComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(audio->volume(), 0.25f);
    EXPECT_EQ(audio->clip->name, "creak");
    EXPECT_EQ(door->getComponent<engine::MeshRenderer>()->material, e.assets().material("CarBody"));

    auto* engine = scene.find("Car/Engine")->getComponent<vehicle::DamageablePart>();
    EXPECT_FLOAT_EQ(engine->health(), 20);
    // The path in the file names an object, but the reference leads to the DamageablePart on it.
    EXPECT_EQ(scene.find("Car")->getComponent<vehicle::CarController>()->enginePart.get(), engine);
    EXPECT_FALSE(scene.find("Wreck")->getComponent<vehicle::DamageablePart>()->startHealth);
}

TEST(PlatformComponents, FieldsShowTheirLiveValues) {
    Loaded l(kScene);
    ASSERT_TRUE(l.result.content);
    engine::Engine e;
    scenedata::install(l.result.content, e);
    e.scenes().loadScene("level");
    e.step();
    engine::Scene& scene = e.scenes().activeScene();
    // Finds the component by type name on the object at the path and lets the field's description
    // print its live value. The path, kind and field must exist; an object without such a
    // component gives "?", which matches none of the expected texts.
    const auto show = [&](const char* path, const char* kind, const char* field) {
        auto type = l.registry.find(kind);
        for (const auto& c : scene.find(path)->components()) {
            if (c->typeName() == kind) {
                return type->field(field)->show(*c);
            }
        }
        return std::string("?");
    };
    EXPECT_EQ(show("Car", "CarController", "enginePart"), "Car/Engine");
    EXPECT_EQ(show("Car/Engine", "DamageablePart", "startHealth"), "20");
    EXPECT_EQ(show("Wreck", "DamageablePart", "startHealth"), "none");
    EXPECT_EQ(show("Door", "Collider", "shape"), "sphere");
    EXPECT_EQ(show("Door", "AudioSource", "clip"), "creak");
    // The colour is printed with its alpha, so #336699 from the assets file gains FF.
    EXPECT_EQ(show("Door", "MeshRenderer", "material"), "CarBody #336699FF");
}

TEST(PlatformComponents, FaultyRecordsAreReportedWithTheirPlace) {
    struct Case {
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {"Collider: {shape: cube}", "expected a collider shape: box or sphere"},
        {"Animator: {states: [{name: A}]}", "an animator state needs 'length'"},
        {"Animator: {states: [{name: A, length: 1, colour: red}]}",
         "unknown key 'colour' in an animator state"},
        {"Animator: {transitions: [{to: A}]}", "an animator transition needs 'bool'"},
        {"Animator: {floatParameters: {Direction: fast}}", "expected"},
    };
    for (const Case& c : cases) {
        Loaded l(std::string("objects:\n  - name: X\n    components:\n      - ") + c.component +
                 "\n");
        ASSERT_FALSE(l.result.content) << c.component;
        ASSERT_FALSE(l.result.faults.empty()) << c.component;
        // The expected message only has to occur somewhere in the fault, which is why a single
        // word is enough for the last case.
        EXPECT_NE(l.result.faults[0].message.find(c.message), std::string::npos)
            << c.component << " gave " << l.result.faults[0].text();
        EXPECT_EQ(l.result.faults[0].line, 4) << c.component;
    }
}

TEST(PlatformComponents, TriggerBindingRunsForCollidersThatPassItsFilter) {
    Loaded l(R"(
objects:
  - name: Finish
    position: [0, 0, 50]
    components:
      - Collider: {size: [10, 4, 2], isTrigger: true}
      - TriggerBinding:
          otherTag: Player
          onEnter: [{activate: RunEnd}]
          onExit: [{deactivate: RunEnd}]
  - name: RunEnd
    active: false
  - name: Traffic
    tag: AI
    components: [{Collider: {shape: sphere}}]
  - name: Car
    tag: Player
    components: [{Collider: {shape: sphere}}]
)");
    ASSERT_TRUE(l.result.content) << (l.result.faults.empty() ? "" : l.result.faults[0].text());
    engine::Engine e;
    scenedata::install(l.result.content, e);
    e.scenes().loadScene("level");
    e.step();
    engine::Scene& scene = e.scenes().activeScene();
    // Traffic is put in the middle of the trigger, but its tag is AI and the filter asks for
    // Player, so RunEnd must stay inactive.
    scene.find("Traffic")->setPosition({0, 0, 50});
    e.run(3);
    EXPECT_FALSE(scene.find("RunEnd")->activeSelf());
    // The trigger is 10 wide, so a sphere 2 to the side of its middle still overlaps it. Traffic
    // has not moved, so the car enters while another collider is inside.
    scene.find("Car")->setPosition({2, 0, 50});
    e.run(3);
    EXPECT_TRUE(scene.find("RunEnd")->activeSelf());
    // At z 80 the car is well clear of the trigger at z 50. Its exit counts even though Traffic is
    // still inside.
    scene.find("Car")->setPosition({2, 0, 80});
    e.run(3);
    EXPECT_FALSE(scene.find("RunEnd")->activeSelf());
}
