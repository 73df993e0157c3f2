/*
 * Loads a small content folder with a build list, assets, templates and two scenes, and checks the
 * objects, references and bindings that the engine ends up with. The fixture takes the full path
 * in order: register types, write files, load, install, request the menu scene, step once. Its
 * tests therefore start from a running scene, which they read, click, destroy parts of, or edit
 * through the same registry that loaded it. Two further tests stand apart from the fixture: one
 * reads type descriptions with no scene at all, the other builds its own folders to compare path
 * lookup in small and large levels.
 */
#include "TempContent.hpp"
#include "TestComponents.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/TriggerBinding.hpp"
#include "support/LogCapture.hpp"
#include "support/WavFile.hpp"

#include <gtest/gtest.h>

using scenedata_test::Gadget;

namespace {

// A layer name stands for a number: Car puts an object on layer 8 and sets bit 8 in a layer mask.
constexpr const char* kBuild = R"(
scenes: [menu, level1]
layers: {Car: 8, Wall: 9}
)";

// A clip is either the path of a sound file, which supplies its length, or a record that states a
// length and has no sound. Colours may be hex text or a list of components from 0 to 1.
constexpr const char* kAssets = R"(
sprites: [level1, level2]
clips: {intro: audio/intro.wav, crash: {length: 2, group: effects, ducks: {music: 0.5}}}
mix: {master: 0.8, groups: {music: 0.6, effects: 1}}
materials: {CarBody: "#FF0000", Glass: [0, 0, 1, 0.5], Road: {texture: level2, textureSize: 3}}
)";

// Paths inside a template start with the template's own name, so Sedan/Driver means the Driver of
// whichever instance is built. Bus lists itself among its cars, so a template may be referred to
// from within its own record.
constexpr const char* kTemplates = R"(
templates:
  - name: Sedan
    tag: Player
    layer: Car
    scale: [2, 2, 2]
    components:
      - Gadget: {spawnPoint: Sedan/Driver, label: sedan, button: Sedan/Driver}
    children:
      - name: Driver
        active: false
        components: [Button]
  - name: Bus
    components:
      - Gadget: {car: Sedan, cars: [Sedan, Bus]}
)";

// Logic refers to objects that come later in the file, such as Spawn and Canvas/Play, so
// references do not depend on the order of records. Spare has an Image ahead of its Gadget, which
// makes the peer reference choose by component type and not by position.
constexpr const char* kMenu = R"(
objects:
  - name: Logic
    tag: GameController
    layer: Wall
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    components:
      - Gadget:
          count: 3
          speed: 7.5
          label: garage
          offset: [0, 0.5, -1]
          tint: "#00FF00"
          layers: [Car, 0, 31]
          spawnPoint: Spawn
          button: Canvas/Play
          peer: {object: Spare, component: Gadget}
          car: Sedan
          points: [Spawn, ~, Canvas]
          picture: level2
          pictures: [level1, level2]
          clip: intro
          clips: [crash, ~]
          material: CarBody
          weights: []
  - name: Spare
    components: [Image, Gadget]
  - name: Eye
    components: [{Camera: {nearPlane: 1, farPlane: 100}}]
  - name: Spawn
    position: [0, 0, 10]
  - name: Canvas
    children:
      - name: Play
        components:
          - Button:
              onClick:
                - {call: Fire, object: Logic}
                - {call: Say, object: Logic, argument: hello}
                - {call: Count, object: Logic, component: Gadget, argument: 4}
                - {call: Arm, object: Logic, argument: false}
                - {activate: Canvas/Panel}
                - {deactivate: Canvas/Play}
      - name: Panel
        active: false
      - name: Volume
        components:
          - Slider:
              minValue: 0
              maxValue: 2
              value: 1.5
              onValueChanged:
                - {call: Volume, object: Logic}
                - {call: Volume, object: Logic, argument: 0.25}
      - name: Go
        components: [{Button: {onClick: [{loadScene: level1}]}}]
  - template: Sedan
    position: [5, 0, 0]
  - name: SecondCar
    template: Sedan
    active: false
  - name: Door
    components: [{TriggerBinding: {onEnter: [{activate: Canvas/Panel}], onExit: []}}]
)";

// Road does not occur in the menu, so finding it proves that the scenes were swapped.
constexpr const char* kLevel = R"(
objects:
  - name: Road
)";

// A content folder with the menu above, installed in a fresh engine whose active scene is
// "menu".
class SceneLoad : public testing::Test {
protected:
    // Types and files must be in place before loadContent runs. Each fault becomes a failure of
    // its own, so a broken load shows them all at once, and the ASSERT then stops before null
    // content is installed; a fatal failure here also keeps the test body from running.
    void SetUp() override {
        scenedata_test::registerTestComponents(registry);
        content.write("build.yaml", kBuild);
        content.write("assets.yaml", kAssets);
        // 12.5 s of silence at 1000 frames per second.
        testing_support::writeWav(content.dir() / "audio/intro.wav", 1000, 1,
                                  std::vector<std::int16_t>(12500));
        content.write("templates/cars.yaml", kTemplates);
        content.write("scenes/menu.yaml", kMenu);
        content.write("scenes/level1.yaml", kLevel);
        loaded = scenedata::loadContent(content.dir(), registry);
        for (const auto& f : loaded.faults) {
            ADD_FAILURE() << f.text();
        }
        ASSERT_TRUE(loaded.content);
        scenedata::install(loaded.content, engine);
        engine.scenes().loadScene("menu");
        engine.step();
    }

    // Looks the path up in the active scene on every call, so after a scene swap it gives the new
    // scene's object. It is meant for paths that exist: a miss is recorded as a failure with its
    // path, but does not end the test by itself.
    engine::GameObject& object(std::string_view path) {
        engine::GameObject* o = engine.scenes().activeScene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The object at the path must carry a Gadget.
    Gadget& gadget(std::string_view path) { return *object(path).getComponent<Gadget>(); }

    // Destroyed in reverse order: the engine and its scenes go first, then the loaded content, the
    // registry and last the folder.
    scenedata_test::TempContent content;
    scenedata::Registry registry;
    scenedata::LoadResult loaded;
    engine::Engine engine;
};

} // namespace

TEST_F(SceneLoad, BuildsTheObjectTreeWithItsTransformsTagsLayersAndActiveFlags) {
    EXPECT_EQ(engine.scenes().activeScene().name(), "menu");
    engine::GameObject& logic = object("Logic");
    EXPECT_EQ(logic.tag(), "GameController");
    EXPECT_EQ(logic.layer(), 9);
    EXPECT_EQ(logic.position(), (engine::Vector3{1, 2, 3}));
    // Rotations are compared by the angle between them, which allows for rounding in the
    // quaternion's components.
    EXPECT_LT(engine::angleBetween(logic.rotation(), engine::Quaternion::euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(object("Spawn").tag(), "Untagged");
    EXPECT_FALSE(object("Canvas/Panel").activeSelf());
    // True only if Canvas is active as well as Play itself.
    EXPECT_TRUE(object("Canvas/Play").activeInHierarchy());
    // Play, Panel, Volume and Go: the inactive Panel is counted too.
    EXPECT_EQ(object("Canvas").children().size(), 4u);
}

TEST_F(SceneLoad, SetsNamedFieldsAndKeepsTheClassDefaultsOfTheOthers) {
    const Gadget& g = gadget("Logic");
    EXPECT_EQ(g.count, 3);
    EXPECT_FLOAT_EQ(g.speed, 7.5f);
    EXPECT_EQ(g.label, "garage");
    EXPECT_EQ(g.offset, (engine::Vector3{0, 0.5f, -1}));
    EXPECT_EQ(g.tint, engine::Colour::green());
    // The list [Car, 0, 31] mixes a layer name with plain numbers. Car is layer 8, so bits 8, 0
    // and 31 are set, which includes both ends of the 32-bit mask.
    EXPECT_EQ(g.layers.bits, (1u << 8) | 1u | (1u << 31));
    // An empty list in the file replaces the default, which is a single 0.5 as Spare shows below;
    // it is not treated as a field left out.
    EXPECT_TRUE(g.weights.empty());
    EXPECT_TRUE(g.armed); // left out

    // Spare names its Gadget without any fields, so each value here is the class default.
    const Gadget& spare = gadget("Spare");
    EXPECT_EQ(spare.count, 10);
    EXPECT_EQ(spare.label, "plain");
    EXPECT_EQ(spare.tint, engine::Colour::red());
    EXPECT_EQ(spare.weights, std::vector<float>{0.5f});
    EXPECT_FALSE(spare.spawnPoint);

    const auto& slider = *object("Canvas/Volume").getComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider.maxValue, 2);
    EXPECT_FLOAT_EQ(slider.value(), 1.5f); // set after the range, so not clamped to 1
}

TEST_F(SceneLoad, ResolvesReferencesToObjectsComponentsTemplatesAndAssets) {
    const Gadget& g = gadget("Logic");
    EXPECT_EQ(g.spawnPoint.get(), &object("Spawn"));
    EXPECT_EQ(g.button.get(), object("Canvas/Play").getComponent<engine::Button>());
    EXPECT_EQ(g.peer.get(), &gadget("Spare")); // the Gadget, not the Image before it
    ASSERT_TRUE(g.car);
    EXPECT_EQ(g.car->name(), "Sedan");
    ASSERT_EQ(g.points.size(), 3u);
    EXPECT_EQ(g.points[0].get(), &object("Spawn"));
    // A ~ in a list keeps its place as an empty reference, so Canvas stays at index 2.
    EXPECT_FALSE(g.points[1]);
    EXPECT_EQ(g.points[2].get(), &object("Canvas"));

    const engine::Assets& assets = engine.assets();
    EXPECT_EQ(g.picture, assets.sprite("level2"));
    ASSERT_EQ(g.pictures.size(), 2u);
    EXPECT_EQ(g.pictures[0]->name, "level1");
    EXPECT_EQ(g.clip, assets.clip("intro"));
    EXPECT_DOUBLE_EQ(g.clip->length, 12.5); // from its file
    EXPECT_EQ(g.clip->file, content.dir() / "audio/intro.wav");
    EXPECT_DOUBLE_EQ(assets.clip("crash")->length, 2); // a clip without sound
    EXPECT_TRUE(assets.clip("crash")->file.empty());
    // Where the mix hears the clips.
    EXPECT_EQ(assets.clip("intro")->group, "");
    EXPECT_EQ(assets.clip("crash")->group, "effects");
    EXPECT_EQ(assets.clip("crash")->ducks,
              (std::map<std::string, float, std::less<>>{{"music", 0.5f}}));
    EXPECT_FLOAT_EQ(assets.mix().master, 0.8f);
    EXPECT_FLOAT_EQ(assets.mix().groupGain("music"), 0.6f);
    // A group that the mix does not list has a gain of 1, which leaves its sounds unchanged.
    EXPECT_FLOAT_EQ(assets.mix().groupGain("none"), 1);
    ASSERT_EQ(g.clips.size(), 2u);
    EXPECT_EQ(g.clips[0], assets.clip("crash"));
    EXPECT_EQ(g.clips[1], nullptr);
    EXPECT_EQ(g.material, assets.material("CarBody"));
    EXPECT_EQ(assets.material("Glass")->colour(), (engine::Colour{0, 0, 1, 0.5f}));
    EXPECT_EQ(assets.material("Glass")->texture(), "");
    EXPECT_EQ(assets.material("Road")->texture(), "level2");
    EXPECT_FLOAT_EQ(assets.material("Road")->textureSize(), 3);
    EXPECT_EQ(assets.material("Road")->colour(), engine::Colour{}) << "white when left out";
}

TEST_F(SceneLoad, TemplatesBuildTheirTreeWithReferencesInsideEachInstance) {
    const engine::TemplateRef bus = loaded.content->findTemplate("Bus");
    ASSERT_TRUE(bus);
    // The references in a template's component are read from a built instance, so a Bus is made
    // first and its car reference then supplies the Sedan template.
    const Gadget& busGadget = *engine.instantiate(*bus, {}, {}).getComponent<Gadget>();
    ASSERT_TRUE(busGadget.car);
    ASSERT_EQ(busGadget.cars.size(), 2u);
    EXPECT_EQ(busGadget.cars[1], bus);

    // Two instances are built so that a reference leading into the wrong one would be noticed.
    engine::GameObject& a = engine.instantiate(*busGadget.car, {0, 0, 1}, {});
    engine::GameObject& b = engine.instantiate(*busGadget.car, {0, 0, 2}, {});
    EXPECT_EQ(a.name(), "Sedan");
    EXPECT_EQ(a.tag(), "Player");
    EXPECT_EQ(a.layer(), 8);
    EXPECT_EQ(a.position(), (engine::Vector3{0, 0, 1}));
    // The scale comes from the template, while the position is the one passed to instantiate.
    EXPECT_EQ(a.localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_FALSE(a.findChild("Driver")->activeSelf());
    const Gadget& ga = *a.getComponent<Gadget>();
    EXPECT_EQ(ga.label, "sedan");
    // Each instance's spawnPoint must be its own Driver; the check on b below rules out one Driver
    // shared by both.
    EXPECT_EQ(ga.spawnPoint.get(), a.findChild("Driver"));
    EXPECT_EQ(ga.button.get(), a.findChild("Driver")->getComponent<engine::Button>());
    EXPECT_EQ(b.getComponent<Gadget>()->spawnPoint.get(), b.findChild("Driver"));
}

TEST_F(SceneLoad, AScenePlacesTemplatesWithItsOwnNameTransformAndActiveFlag) {
    // This record gives no name, so the object takes the template's; SecondCar below brings its
    // own. Tag and components come from the template in both cases.
    engine::GameObject& placed = object("Sedan");
    EXPECT_EQ(placed.tag(), "Player");
    EXPECT_EQ(placed.position(), (engine::Vector3{5, 0, 0}));
    EXPECT_EQ(placed.getComponent<Gadget>()->spawnPoint.get(), placed.findChild("Driver"));
    engine::GameObject& second = object("SecondCar");
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(second.getComponent<Gadget>()->label, "sedan");
}

TEST_F(SceneLoad, AClickRunsItsBindingsInOrder) {
    auto& play = *object("Canvas/Play").getComponent<engine::Button>();
    ASSERT_TRUE(play.click());
    // The order is that of the list in the file. Only the Count binding names its component; the
    // others give just the object and still reach the Gadget on Logic.
    EXPECT_EQ(gadget("Logic").calls,
              (std::vector<std::string>{"Fire", "Say hello", "Count 4", "Arm false"}));
    EXPECT_TRUE(object("Canvas/Panel").activeSelf());
    // Play switches itself off with its last binding, after all the others have run.
    EXPECT_FALSE(object("Canvas/Play").activeSelf());
}

TEST_F(SceneLoad, ASliderChangePassesItsValueUnlessTheBindingGivesOne) {
    object("Canvas/Volume").getComponent<engine::Slider>()->setValue(0.75f);
    // The first binding gives no argument and gets the slider's 0.75, the second insists on its
    // own 0.25. The list holds nothing else, so setting the value to 1.5 while loading ran no
    // binding.
    EXPECT_EQ(gadget("Logic").calls, (std::vector<std::string>{"Volume " + std::to_string(0.75f),
                                                               "Volume " + std::to_string(0.25f)}));
}

TEST_F(SceneLoad, ALoadSceneBindingSwapsScenesAtTheEndOfTheFrame) {
    object("Canvas/Go").getComponent<engine::Button>()->click();
    // The click only requests the scene. The menu stays active until the step, so code that runs
    // later in the same frame still has its objects.
    EXPECT_EQ(engine.scenes().activeScene().name(), "menu");
    engine.step();
    EXPECT_EQ(engine.scenes().activeScene().name(), "level1");
    EXPECT_NE(engine.scenes().activeScene().find("Road"), nullptr);
    engine.scenes().loadScene("menu");
    engine.step();
    EXPECT_EQ(gadget("Logic").count, 3) << "every load builds the scene afresh";
}

TEST_F(SceneLoad, ABindingToADestroyedObjectIsLoggedAndSkipped) {
    // The capture has to be in place before the click, which is when the messages are written.
    testing_support::LogCapture log(engine.log());
    // There is no step between destroying and clicking, so a destroyed object must count as absent
    // right away.
    object("Logic").destroy();
    object("Canvas/Panel").destroy();
    object("Canvas/Play").getComponent<engine::Button>()->click();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Button on 'Canvas/Play': the onClick binding calls Fire on an "
                             "absent object; it is skipped"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Button on 'Canvas/Play': the onClick binding activates an absent "
                             "object; it is skipped"));
    EXPECT_FALSE(object("Canvas/Play").activeSelf()) << "the other bindings still run";
}

TEST_F(SceneLoad, ATriggerBindingGetsItsBindingsFromTheFile) {
    const auto* trigger = object("Door").getComponent<scenedata::TriggerBinding>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->onEnter.size(), 1u);
    // An empty list is a valid value for an event and simply gives no bindings.
    EXPECT_TRUE(trigger->onExit.empty());
}

TEST_F(SceneLoad, AnEditSetsTheValueThenRunsTheOnEditHook) {
    Gadget& g = gadget("Spare");
    EXPECT_TRUE(registry.setField(g, "count", "25").empty());
    EXPECT_EQ(g.count, 25);
    EXPECT_TRUE(registry.setField(g, "spawnPoint", "Canvas/Panel").empty());
    EXPECT_EQ(g.spawnPoint.get(), &object("Canvas/Panel"));
    // Layer names and templates belong to the loaded content, so edits that use them pass it
    // along. The number, the object path and the clip name in the other edits are resolved without
    // it.
    EXPECT_TRUE(registry.setField(g, "layers", "[Wall]", loaded.content.get()).empty());
    EXPECT_EQ(g.layers.bits, 1u << 9);
    EXPECT_TRUE(registry.setField(g, "car", "Bus", loaded.content.get()).empty());
    EXPECT_EQ(g.car, loaded.content->findTemplate("Bus"));
    EXPECT_TRUE(registry.setField(g, "clip", "crash").empty());
    EXPECT_EQ(g.clip, engine.assets().clip("crash"));
    // One hook call for each of the five edits above.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"edit", "edit", "edit", "edit", "edit"}));
}

TEST_F(SceneLoad, AFaultyEditChangesNothingAndRunsNoHook) {
    Gadget& g = gadget("Spare");
    struct Case {
        const char* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"count", "many", "expected an int"},
        {"spawnPoint", "Nowhere", "no object at 'Nowhere'"},
        {"layers", "[Wall]", "unknown layer 'Wall'"}, // no content given: no layer names
        {"speed", "[1, 2",
         "did not find expected ',' or ']' (while parsing a flow sequence that starts at line 1, "
         "column 1)"},
        {"colour", "red", "Gadget has no field 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const auto faults = registry.setField(g, c.field, c.text);
        // The message is compared in full and must be the only fault, so one mistake may not set
        // off a second report.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].message, c.message);
    }
    auto& play = *object("Canvas/Play").getComponent<engine::Button>();
    // An event is made of bindings, so it cannot be set as text. Using at(0) makes a missing fault
    // end the test with an exception, not an invalid read.
    EXPECT_EQ(registry.setField(play, "onClick", "[]").at(0).message,
              "Button has an event, not a value: 'onClick'");
    // Still the class defaults, so a refused edit left nothing half done, and the empty call list
    // shows that the hook did not run.
    EXPECT_EQ(g.count, 10);
    EXPECT_FALSE(g.spawnPoint);
    EXPECT_TRUE(g.calls.empty());
}

// An edit is held to the class's rules between fields, against the component's other values.
TEST_F(SceneLoad, AnEditThatBreaksARuleBetweenFieldsChangesNothing) {
    auto& camera = *object("Eye").getComponent<engine::Camera>();
    struct Case {
        const char* field;
        const char* text;
        const char* message; ///< none when the edit is made
    };
    // The cases share one camera and their order matters. It starts at 1 and 100. A far plane of 1
    // is refused because equal planes are not allowed either, and 500 is then measured against the
    // unchanged 100. Near plane 50 is accepted, so the last case fails against 50 and not against
    // the file's 1.
    const Case cases[] = {
        {"farPlane", "1",
         "Eye: Camera.nearPlane 1 is not below farPlane 1, so the camera has no depth to draw"},
        {"nearPlane", "500",
         "Eye: Camera.nearPlane 500 is not below farPlane 100, so the camera has no depth to "
         "draw"},
        {"nearPlane", "50", nullptr},
        {"farPlane", "20",
         "Eye: Camera.nearPlane 50 is not below farPlane 20, so the camera has no depth to draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        const auto faults = registry.setField(camera, c.field, c.text);
        if (c.message == nullptr) {
            EXPECT_TRUE(faults.empty());
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].message, c.message);
    }
    // Only the accepted edit has left a trace.
    EXPECT_EQ(camera.nearPlane, 50);
    EXPECT_EQ(camera.farPlane, 100);
}

TEST(Registry, DescribesEachFieldWithItsKindDefaultAndPresence) {
    // The descriptions belong to the registered types, so defaults can be read without loading
    // content or starting an engine.
    scenedata::Registry registry;
    scenedata_test::registerTestComponents(registry);
    const auto gadget = registry.find("Gadget");
    ASSERT_TRUE(gadget);
    struct Expected {
        const char* field;
        const char* kind;
        const char* defaultText;
    };
    // Defaults are written as they would appear in a scene file: text in quotes, vectors and
    // colours as lists, and none for an empty reference. A reference to a component has the
    // component's type name as its kind.
    const Expected table[] = {
        {"armed", "bool", "true"},
        {"speed", "float", "2.5"},
        {"label", "string", "\"plain\""},
        {"offset", "Vector3", "[1, 2, 3]"},
        {"tint", "Colour", "[1, 0, 0, 1]"},
        {"layers", "layer mask", "[]"},
        {"button", "Button", "none"},
        {"peer", "Gadget", "none"},
        {"cars", "list of template", "[]"},
        {"clips", "list of audio clip", "[]"},
        {"weights", "list of float", "[0.5]"},
    };
    for (const Expected& e : table) {
        const scenedata::FieldInfo* f = gadget->field(e.field);
        ASSERT_NE(f, nullptr) << e.field;
        EXPECT_EQ(f->kind, e.kind) << e.field;
        EXPECT_EQ(f->defaultText, e.defaultText) << e.field;
        EXPECT_FALSE(f->required);
    }
    // Unlike the Gadget fields above, door must be given in every Locked record.
    EXPECT_TRUE(registry.find("Locked")->field("door")->required);
    EXPECT_EQ(registry.find("Locked")->field("code")->defaultText, "1234");
    EXPECT_EQ(gadget->operation("Volume")->argument, scenedata::ArgumentKind::Float);
    EXPECT_EQ(registry.find("Slider")->field("onValueChanged")->kind, "event with a float");
    // An unknown type name gives null, so callers can test for it.
    EXPECT_EQ(registry.find("Nope"), nullptr);
}

TEST_F(SceneLoad, ScalarsAreReadAsYamlWritesThem) {
    Gadget& g = gadget("Spare");
    const auto type = registry.find("Gadget");
    // A leading zero alone does not mean octal: 017 is 17, while 0o17 is 8 + 7 = 15. The int
    // limits are tried on both sides: -2147483648 just fits, and 2147483648 is one too many. 1e39
    // is refused because the largest float is about 3.4e38. Quotes matter for text: a bare ~ is
    // null and no string, a quoted one is the character itself.
    const struct {
        const char* field;
        const char* text;
        const char* shown; ///< null: the text is refused
    } cases[] = {
        {"count", "0x1F", "31"},
        {"count", "0o17", "15"},
        {"count", "017", "17"},
        {"count", "+7", "7"},
        {"count", "-2147483648", "-2147483648"},
        {"count", "2147483648", nullptr},
        {"count", "1.5", nullptr},
        {"count", "--1", nullptr},
        {"speed", "1e3", "1000"},
        {"speed", "-.5", "-0.5"},
        {"speed", "\"2\"", "2"},
        {"speed", "inf", nullptr},
        {"speed", "1e", nullptr},
        {"speed", "1e39", nullptr},
        {"armed", "Yes", "true"},
        {"armed", "off", "false"},
        {"armed", "maybe", nullptr},
        {"label", "\"~\"", "\"~\""},
        {"label", "'a: b'", "\"a: b\""},
        {"label", "~", nullptr},
        {"label", "[a]", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ": " + c.text);
        // All cases edit the same Gadget in turn, so an accepted value stays until a later case
        // replaces it.
        const auto faults = registry.setField(g, c.field, c.text);
        if (c.shown == nullptr) {
            EXPECT_EQ(faults.size(), 1u);
        } else {
            // The message is only evaluated when the check fails, and then there is at least one
            // fault for at(0) to return.
            EXPECT_TRUE(faults.empty()) << faults.at(0).message;
            EXPECT_EQ(type->field(c.field)->show(g), c.shown);
        }
    }
}

TEST(SceneLoadPaths, AReferenceLeadsToTheObjectAtItsPathInLevelsOfAnySize) {
    // Levels of 40 objects are indexed by name, smaller ones searched in place.
    for (const int fillers : {2, 40}) {
        SCOPED_TRACE(fillers);
        std::string scene = R"(
objects:
  - name: Logic
    components:
      - Gadget: {spawnPoint: Car/Seat, points: [Car, Filler1, Car/Seat/Belt, Seat]}
  - name: Car
    children:
      - name: Seat
        children: [{name: Belt}]
  - name: Seat
)";
        // At least two fillers are needed, since the scene refers to Filler1.
        for (int i = 0; i < fillers; ++i) {
            scene += "  - name: Filler" + std::to_string(i) + "\n";
        }
        scenedata_test::TempContent content;
        // Only the build list and a scene are written: a folder without assets or templates still
        // loads without faults.
        content.write("build.yaml", "scenes: [menu]\n");
        content.write("scenes/menu.yaml", scene);
        scenedata::Registry registry;
        scenedata_test::registerTestComponents(registry);
        const scenedata::LoadResult loaded = scenedata::loadContent(content.dir(), registry);
        for (const auto& f : loaded.faults) {
            ADD_FAILURE() << f.text();
        }
        ASSERT_TRUE(loaded.content);
        engine::Engine engine;
        scenedata::install(loaded.content, engine);
        engine.scenes().loadScene("menu");
        engine.step();

        // The expected objects are picked by position, so the check does not lean on the path
        // lookup that it is testing.
        const auto& roots = engine.scenes().activeScene().roots();
        const Gadget& g = *roots[0]->getComponent<Gadget>();
        engine::GameObject& seat = *roots[1]->children()[0];
        EXPECT_EQ(g.spawnPoint.get(), &seat);
        ASSERT_EQ(g.points.size(), 4u);
        EXPECT_EQ(g.points[0].get(), roots[1].get());
        // Logic, Car and Seat come first, then the fillers from number 0, so Filler1 is root 4
        // whatever the size of the level.
        EXPECT_EQ(g.points[1].get(), roots[4].get());
        EXPECT_EQ(g.points[2].get(), seat.children()[0].get());
        EXPECT_EQ(g.points[3].get(), roots[2].get()); // the root, not the child of the same name
    }
}
