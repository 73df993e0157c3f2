/*
 * Checks what scenedata::loadContent reports for content folders with mistakes in them. A test of
 * the Faults fixture starts from a small valid folder, breaks part of it, loads the whole folder
 * and compares the text of the diagnostics, place and wording included. Faults refuse the content
 * and leave result.content null, while warnings alone let it load. Single mistakes run from the
 * table kCases through expectOnlyFault; further tests cover definitions used more than once, the
 * order of the list, places that hold no regular file, and YAML made to exhaust or confuse a
 * parser. One test follows valid content on into a running engine.
 */
#include "TempContent.hpp"
#include "TestComponents.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/scenedata/ContentLoader.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A small valid folder; each case below replaces one of its files.
class Faults : public testing::Test {
protected:
    // Every test starts from the valid folder; the tests that loop over cases write it again for
    // each one.
    void SetUp() override {
        scenedata_test::registerTestComponents(registry);
        writeValidFolder();
    }
    /// Replaces one file of the valid folder and expects exactly this fault of the whole load.
    void expectOnlyFault(const std::string& file, const std::string& text, int line, int column,
                         const std::string& message) {
        // Writing the valid files again undoes what the case before replaced. That works only if
        // file is one of those five: an extra file would stay behind and be read by the next case
        // too.
        writeValidFolder();
        content.write(file, text);
        const auto result = scenedata::loadContent(content.dir(), registry);
        EXPECT_FALSE(result.content);
        // An ASSERT leaves only the function it stands in, so after a failure here the caller's
        // loop still goes on to its next case.
        ASSERT_EQ(result.faults.size(), 1u) << result.faults.at(0).text();
        // Diagnostic formats the expected text as well, so this compares the place and the message
        // but not the form of the line. The form, file:line:column: message, is pinned by the
        // tests below that compare with written-out strings.
        const scenedata::Diagnostic expected{content.file(file), line, column, message};
        EXPECT_EQ(result.faults[0].text(), expected.text());
    }
    // The files have to agree with one another: menu in the build list needs scenes/menu.yaml, and
    // the sprite pic needs its picture, for which an empty file is enough. Object A uses neither
    // the layer, the sprite nor the template Car, so a case can replace build.yaml, assets.yaml or
    // templates/cars.yaml without causing a second fault in the scene.
    void writeValidFolder() {
        content.write("build.yaml", "scenes: [menu]\nlayers: {Car: 8}\n");
        content.write("assets.yaml", "sprites: [pic]\n");
        content.write("pictures/pic.png", "");
        content.write("templates/cars.yaml", "templates:\n  - name: Car\n");
        content.write("scenes/menu.yaml", "objects:\n  - name: A\n    components: [Gadget]\n");
    }

    scenedata_test::TempContent content;
    scenedata::Registry registry;
};

// One row of kCases: a file of the valid folder, the text that takes its place, and the single
// fault the load must then give.
struct FaultCase {
    // Shown in the trace of a failure to tell which row it was; it is not compared with anything.
    const char* what;
    const char* file;
    const char* text;
    int line;
    // An unknown key is placed at the key and a bad value at the value: in the line "      -
    // Gadget: {count: many}" the word many starts at column 25, while the misspelt cuont in the
    // same position as count is at column 18. A required field that is left out has no place of
    // its own, so the fault stands at the component's name, column 9.
    int column;
    const char* message;
};

// Every row must give exactly one fault, even where its text breaks two rules. A cycle of
// templates is reported once, at the name of Car, with the way round it, and the shorter loop
// through cars is not reported as well. Camera planes are compared after defaults are filled in,
// near 0.3 and far 1000. That fault is placed at the farPlane value if there is one, such as
// column 52 for "farPlane: 5", and otherwise at the component's name, column 19.
const FaultCase kCases[] = {
    {"malformed YAML", "scenes/menu.yaml", "objects:\n  - name: A\n    components: [Gadget\n", 4, 1,
     "did not find expected ',' or ']' (while parsing a flow sequence that starts at line 3, "
     "column 17)"},
    {"unknown component", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Nope\n", 4, 9, "unknown component 'Nope'"},
    {"unknown shape", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - MeshRenderer: {shape: cube}\n", 4, 31,
     "expected a shape: box, cylinder, sphere, plane or wheel"},
    {"unknown anchor", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Layout: {anchor: middle}\n", 4, 26,
     "expected an anchor: top-left, top, top-right, left, centre, right, bottom-left, bottom "
     "or bottom-right"},
    {"a layout size of three numbers", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Layout: {size: [1, 2, 3]}\n", 4, 24,
     "expected a list of 2 finite numbers"},
    {"unknown field", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Gadget: {cuont: 1}\n", 4, 18,
     "unknown field 'cuont' of Gadget"},
    {"wrong type", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Gadget: {count: many}\n", 4, 25,
     "expected an int"},
    {"dangling object reference", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Gadget: {spawnPoint: Nowhere}\n", 4, 30,
     "no object at 'Nowhere'"},
    {"reference to a missing component", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Gadget: {button: A}\n", 4, 26,
     "'A' has no Button"},
    {"required reference left out", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Locked: {code: 7}\n", 4, 9,
     "Locked needs field 'door'"},
    {"required reference set to none", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Locked: {door: ~}\n", 4, 24,
     "field 'door' of Locked is required and cannot be none"},
    {"two objects with one path", "scenes/menu.yaml",
     "objects:\n  - name: A\n    children:\n      - name: B\n      - name: B\n", 5, 9,
     "two objects have the path 'A/B' (the other is at line 4)"},
    {"unknown object key", "scenes/menu.yaml", "objects:\n  - name: A\n    colour: red\n", 3, 5,
     "unknown object key 'colour'"},
    {"unknown layer", "scenes/menu.yaml", "objects:\n  - name: A\n    layer: Boat\n", 3, 12,
     "unknown layer 'Boat'"},
    {"unknown template placed", "scenes/menu.yaml", "objects:\n  - template: Truck\n", 2, 15,
     "unknown template 'Truck'"},
    {"binding to an unknown operation", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Button: {onClick: [{call: Jump, object: "
     "A}]}\n",
     4, 29, "no component on 'A' has an operation 'Jump'"},
    {"binding argument of the wrong kind", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Gadget\n      - Button: {onClick: [{call: "
     "Count, object: A, argument: x}]}\n",
     5, 63, "expected an int"},
    {"load of a scene not in the build", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components:\n      - Button: {onClick: [{loadScene: "
     "nowhere}]}\n",
     4, 40, "no scene 'nowhere' in the build list"},
    {"unknown sprite in a template", "templates/cars.yaml",
     "templates:\n  - name: Car\n    components:\n      - Gadget: {picture: nopic}\n", 4, 27,
     "unknown sprite 'nopic'"},
    {"template reaching into a scene", "templates/cars.yaml",
     "templates:\n  - name: Car\n    components:\n      - Gadget: {spawnPoint: A}\n", 4, 30,
     "no object at 'A'"},
    {"template placing a template", "templates/cars.yaml",
     "templates:\n  - name: Car\n    template: Car\n", 3, 5,
     "a template cannot place another template"},
    {"template placing itself", "templates/cars.yaml",
     "templates:\n  - name: Car\n    components: [{Gadget: {car: Car}}]\n", 2, 11,
     "template 'Car' places itself: Car -> Car (through Gadget.car)"},
    {"templates placing each other", "templates/cars.yaml",
     "templates:\n  - name: Car\n    children:\n      - name: Spawner\n        components: "
     "[{Gadget: {car: Truck, cars: [Car]}}]\n  - name: Truck\n    components: [{Gadget: {car: "
     "Car}}]\n",
     2, 11, "template 'Car' places itself: Car -> Truck -> Car (through Gadget.car, Gadget.car)"},
    {"scene without a file", "build.yaml", "scenes: [menu, level9]\n", 1, 16,
     "scene 'level9' has no file scenes/level9.yaml"},
    {"a build list without scenes", "build.yaml", "scenes: []\n", 1, 9,
     "the build list names no scene; the first one is the garage"},
    {"missing clip file", "assets.yaml", "clips: {intro: audio/none.ogg}\n", 1, 16,
     "clip 'intro': audio/none.ogg: it does not exist"},
    {"clip file outside the folder", "assets.yaml", "clips: {intro: ../intro.ogg}\n", 1, 16,
     "a clip's file is a path inside the content folder"},
    {"a NaN in a vector", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components: [{Collider: {size: [.nan, 1, 1]}}]\n", 3, 36,
     "expected a list of 3 finite numbers"},
    {"an infinite float", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components: [{Collider: {radius: .inf}}]\n", 3, 38,
     "expected a finite number, not .inf"},
    {"an infinite position", "scenes/menu.yaml",
     "objects:\n  - name: A\n    position: [0, -.inf, 0]\n", 3, 15,
     "expected a list of 3 finite numbers"},
    {"an emission rate past its bound", "templates/cars.yaml",
     "templates:\n  - name: Car\n    components: [{ParticleSystem: {emissionRate: 1e9}}]\n", 3, 50,
     "'emissionRate' takes 0..10000, not 1e9"},
    {"a negative lifetime", "templates/cars.yaml",
     "templates:\n  - name: Car\n    components: [{ParticleSystem: {lifetime: -1}}]\n", 3, 46,
     "'lifetime' takes 0..86400, not -1"},
    // A camera's depth runs from its near plane to its far plane.
    {"a camera's near plane at its far plane", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components: [{Camera: {nearPlane: 5, farPlane: 5}}]\n", 3, 52,
     "A: Camera.nearPlane 5 is not below farPlane 5, so the camera has no depth to draw"},
    {"a camera's near plane beyond its far plane, on a child", "scenes/menu.yaml",
     "objects:\n  - name: A\n    children:\n      - name: Eye\n        components: [{Camera: "
     "{farPlane: 10, nearPlane: 50}}]\n",
     5, 42,
     "A/Eye: Camera.nearPlane 50 is not below farPlane 10, so the camera has no depth to draw"},
    {"a camera's near plane beyond the far plane it leaves out", "templates/cars.yaml",
     "templates:\n  - name: Car\n    components: [{Camera: {nearPlane: 2000}}]\n", 3, 19,
     "Car: Camera.nearPlane 2000 is not below farPlane 1000, so the camera has no depth to draw"},
    {"a camera's far plane before the near plane it leaves out", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components: [{Camera: {farPlane: 0.1}}]\n", 3, 38,
     "A: Camera.nearPlane 0.3 is not below farPlane 0.1, so the camera has no depth to draw"},
    {"a camera's near plane at 0", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components: [{Camera: {nearPlane: 0}}]\n", 3, 39,
     "'nearPlane' takes 0.001..1e+06, not 0"},
    // A value out of its range is the one fault, however it compares with the other.
    {"a camera's near plane past its range and its far plane", "scenes/menu.yaml",
     "objects:\n  - name: A\n    components: [{Camera: {nearPlane: 2e6, farPlane: 100}}]\n", 3, 39,
     "'nearPlane' takes 0.001..1e+06, not 2e6"},
    {"a clip of no finite length", "assets.yaml", "clips: {intro: .nan}\n", 1, 16,
     "a clip's length is a finite number of seconds, not negative"},
    {"bad material colour", "assets.yaml", "materials: {M: \"#GG0000\"}\n", 1, 16,
     "'#GG0000' is not an HTML colour code"},
    {"a material's texture that is not a sprite", "assets.yaml",
     "materials: {Road: {texture: Tar}}\n", 1, 29, "'Tar' is not one of the sprites"},
    {"a texture covering nothing", "assets.yaml", "materials: {Road: {textureSize: 0}}\n", 1, 33,
     "a texture's size is a length in metres, above 0 and at most 10000"},
    {"an unknown key of a material", "assets.yaml", "materials: {Road: {color: \"#FF0000\"}}\n", 1,
     20, "unknown key 'color'"},
    {"a clip in a group the mix lacks", "assets.yaml",
     "mix: {groups: {music: 1}}\nclips: {intro: {length: 2, group: muzik}}\n", 2, 35,
     "'muzik' is not a group of the mix"},
    {"a clip that ducks a group the mix lacks", "assets.yaml",
     "clips: {bang: {length: 1, ducks: {engines: 0.5}}}\n", 1, 35,
     "'engines' is not a group of the mix"},
    {"a duck above 1", "assets.yaml",
     "mix: {groups: {engines: 1}}\nclips: {bang: {length: 1, ducks: {engines: 2}}}\n", 2, 44,
     "a gain is a number from 0 to 1"},
    {"a negative group gain", "assets.yaml", "mix: {groups: {music: -1}}\n", 1, 23,
     "a gain is a number from 0 to 4"},
    {"an unknown key of the mix", "assets.yaml", "mix: {volume: 1}\n", 1, 7,
     "unknown key 'volume'"},
    {"a clip with a group but no sound", "assets.yaml",
     "mix: {groups: {music: 1}}\nclips: {intro: {group: music}}\n", 2, 16,
     "clip 'intro' needs a 'file' or a 'length'"},
    {"a clip with a file and a length", "assets.yaml", "clips: {intro: {length: 1, file: 2}}\n", 1,
     28, "a clip has a file or a length, not both"},
};

} // namespace

TEST_F(Faults, EachFaultIsReportedWithItsFileLineAndColumnAndRefusesTheContent) {
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(c.what);
        expectOnlyFault(c.file, c.text, c.line, c.column, c.message);
    }
}

// A faulty definition is one fault where it stands, however often it is used.
TEST_F(Faults, AFaultyDefinitionIsReportedOnceWhereItIsDefined) {
    // A definition that is wrong in itself, and a scene that uses it from two objects.
    struct Case {
        const char* file;
        const char* definition;
        const char* uses;
        // Begins at the colon before the line number. The folder is a temporary one, so its path
        // is put in front only when the texts are compared.
        const char* fault;
    };
    // Objects A and B both use the faulty name, so a fault repeated at each use would make the
    // list longer than one. The place expected is that of the definition: in "layers: {Car: 40}"
    // the number starts at column 15. The name still counts as defined, since no unknown material,
    // layer or clip may be reported.
    const Case cases[] = {
        {"assets.yaml", "materials: {M: \"#GG0000\"}\n",
         "objects:\n  - {name: A, components: [{MeshRenderer: {material: M}}]}\n"
         "  - {name: B, components: [{MeshRenderer: {material: M}}]}\n",
         ":1:16: '#GG0000' is not an HTML colour code"},
        {"build.yaml", "scenes: [menu]\nlayers: {Car: 40}\n",
         "objects:\n  - {name: A, layer: Car}\n  - {name: B, layer: Car}\n",
         ":2:15: layer 40 is outside 0..31"},
        {"assets.yaml", "clips: {intro: -1}\n",
         "objects:\n  - {name: A, components: [{AudioSource: {clip: intro}}]}\n"
         "  - {name: B, components: [{AudioSource: {clip: intro}}]}\n",
         ":1:16: a clip's length is a finite number of seconds, not negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Needed in every round: without it the layer 40 that the second case leaves in build.yaml
        // would add a fault to the third.
        writeValidFolder();
        content.write(c.file, c.definition);
        content.write("scenes/menu.yaml", c.uses);
        const auto result = scenedata::loadContent(content.dir(), registry);
        EXPECT_FALSE(result.content);
        // Here the ASSERT stands in the test body, so a failure ends the whole test; the line
        // after it reads faults[0] and needs the list not to be empty.
        ASSERT_EQ(result.faults.size(), 1u) << result.faults.at(1).text();
        EXPECT_EQ(result.faults[0].text(), content.file(c.file) + c.fault);
    }
}

TEST_F(Faults, EveryFaultOfTheFolderIsListedAtOnceInFileOrder) {
    content.write("assets.yaml", "clips: {intro: -1}\n");
    content.write("templates/cars.yaml", "templates:\n  - name: Car\n    tag: [x]\n");
    // The second object gives two faults at 4:5, one for the key it has and one for the name it
    // lacks, because its first key stands where the object itself begins. The bad value in the
    // object before it does not stop the reading.
    content.write("scenes/menu.yaml",
                  "objects:\n  - name: A\n    active: maybe\n  - nameless: 1\n");
    const auto result = scenedata::loadContent(content.dir(), registry);
    EXPECT_FALSE(result.content);
    std::vector<std::string> texts;
    for (const auto& f : result.faults) {
        texts.push_back(f.text());
    }
    // Comparing whole lists checks the number and the order as well. The template was written
    // before the scene but is listed after it, so the order is that of the paths, not of the
    // writing.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  content.file("assets.yaml") +
                      ":1:16: a clip's length is a finite number of seconds, not negative",
                  content.file("scenes/menu.yaml") + ":3:13: expected a bool (true or false)",
                  content.file("scenes/menu.yaml") + ":4:5: unknown object key 'nameless'",
                  content.file("scenes/menu.yaml") + ":4:5: an object needs a name",
                  content.file("templates/cars.yaml") + ":3:10: expected a string",
              }));
}

// A scene file that the build list leaves out cannot be loaded by anything: the content still
// loads, with a warning naming the file, and it is given beside faults too.
TEST_F(Faults, ASceneFileLeftOutOfTheBuildListIsAWarning) {
    content.write("scenes/snow.yaml", "objects: []\n");
    // The warning is about the file as a whole, so no line or column follows the path.
    const std::string warning = content.file("scenes/snow.yaml") +
                                ": scene 'snow' is not in the build list (build.yaml), so nothing "
                                "can load it";
    auto result = scenedata::loadContent(content.dir(), registry);
    EXPECT_TRUE(result.content);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].text(), warning);
    EXPECT_EQ(result.content->scenes.at(0).file, content.file("scenes/menu.yaml"));

    // A single word where a list is expected makes one fault. It refuses the content, yet the
    // warning about snow.yaml must still come with it.
    content.write("assets.yaml", "sprites: pic\n");
    result = scenedata::loadContent(content.dir(), registry);
    EXPECT_FALSE(result.content);
    EXPECT_EQ(result.faults.size(), 1u);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].text(), warning);
}

TEST_F(Faults, ASpriteWithoutItsPictureIsAWarningAtItsName) {
    // The valid folder holds the picture of pic, so only the other two names are warned about. A
    // sprite's name is put between "pictures/" and ".png" as it stands: ../pic becomes
    // pictures/../pic.png, which would lie in the content folder itself, where this test puts no
    // such file.
    content.write("assets.yaml", "sprites:\n  - pic\n  - snow\n  - ../pic\n");
    const auto result = scenedata::loadContent(content.dir(), registry);
    EXPECT_TRUE(result.content);
    std::vector<std::string> warnings;
    for (const auto& w : result.warnings) {
        warnings.push_back(w.text());
    }
    const std::string file = content.file("assets.yaml");
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  file + ":3:5: sprite 'snow' has no picture pictures/snow.png, so the window "
                         "draws it as a blank box",
                  file + ":4:5: sprite '../pic' has no picture pictures/../pic.png, so the "
                         "window draws it as a blank box"}));
    // The picture added, the same folder read again gives the warning no more.
    content.write("pictures/snow.png", "");
    // No YAML file has changed since the load before, only a picture was added, so the earlier
    // warnings must not simply be repeated. The one that is left belongs to ../pic.
    EXPECT_EQ(scenedata::loadContent(content.dir(), registry).warnings.size(), 1u);
}

TEST_F(Faults, AMissingBuildListIsAFaultOfTheWholeFile) {
    content.remove("build.yaml");
    const auto result = scenedata::loadContent(content.dir(), registry);
    ASSERT_EQ(result.faults.size(), 1u);
    // With no file there is no line or column to give, so the text is the path and the reason.
    // Nothing that depends on the build list may add a second fault.
    EXPECT_EQ(result.faults[0].text(), content.file("build.yaml") + ": it does not exist");
}

// A content file whose place holds something else than a regular file is one fault naming it;
// it is never opened for reading, so nothing blocks on a FIFO or reads /dev/zero without end.
TEST_F(Faults, AFileThatIsNotARegularFileIsOneFaultNamingItAndWhy) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's node file system makes no FIFOs";
#endif
    namespace fs = std::filesystem;
    struct Case {
        const char* file;
        // Creates the odd entry at a path that has just been cleared. The lambdas below capture
        // nothing, which is what lets them convert to a plain function pointer.
        void (*make)(const fs::path&);
        const char* reason;
    };
    // The places differ in how the loader comes to them: named files such as build.yaml, a file
    // found by listing templates, and the folder scenes itself. Links are followed, so the one to
    // /dev/zero is described by its target. The link made from p.filename() points at its own name
    // and never ends, and gone.yaml is a target that no case creates.
    const Case cases[] = {
        {"build.yaml", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is a FIFO (named pipe), not a regular file"},
        {"assets.yaml", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "it is a character device, not a regular file"},
        {"build.yaml", [](const fs::path& p) { fs::create_directory(p); },
         "it is a directory, not a regular file"},
        {"assets.yaml", [](const fs::path& p) { fs::create_directory(p); },
         "it is a directory, not a regular file"},
        {"assets.yaml", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "it cannot be read (Too many levels of symbolic links)"},
        {"templates/x.yaml", [](const fs::path& p) { fs::create_directory(p); },
         "it is a directory, not a regular file"},
        {"templates/x.yaml", [](const fs::path& p) { fs::create_symlink("gone.yaml", p); },
         "it is a symlink to a file that does not exist"},
        {"scenes/menu.yaml",
         [](const fs::path& p) {
             // The stream is a temporary, closed at the end of this statement, so its text is in
             // the file before the size is changed.
             std::ofstream(p) << "objects: []\n";
             // One byte past the limit, the smallest size that must be refused. Growing the file
             // fills it with zero bytes, and a NUL byte is a fault of its own in a content file,
             // so the single fault expected here also shows that the size is judged first.
             fs::resize_file(p, scenedata::kContentFileLimit + 1);
         },
         "it is larger than 64 MiB"},
        {"scenes", [](const fs::path& p) { std::ofstream(p) << "objects: []\n"; },
         "the folder cannot be listed (Not a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = content.dir() / c.file;
        writeValidFolder();
        // The order matters: the valid folder is written whole, then this one place is cleared,
        // since mkfifo and create_symlink fail where something already exists. remove_all takes a
        // folder as well as a file; for "scenes" the menu scene goes with it.
        fs::remove_all(path);
        c.make(path);
        const auto result = scenedata::loadContent(content.dir(), registry);
        EXPECT_FALSE(result.content);
        ASSERT_EQ(result.faults.size(), 1u) << result.faults.at(0).text();
        EXPECT_EQ(result.faults[0].text(), content.file(c.file) + ": " + c.reason);
        // Cleared before the next round writes the valid folder, which would otherwise meet the
        // leftover: opening a FIFO to write waits for a reader, and a plain file named scenes
        // cannot hold menu.yaml. Nothing else would remove templates/x.yaml, as it is not one of
        // the valid files. For a symlink remove_all deletes the link and not its target.
        fs::remove_all(path);
    }
}

TEST_F(Faults, AClassWithPrivateFieldsIsFilledThroughItsOwnDescription) {
    // A refers to Gate, which comes later in the file, so references have to be resolved after all
    // objects of the scene are known.
    content.write("scenes/menu.yaml", "objects:\n  - name: A\n    components:\n      - Locked: "
                                      "{code: 7, door: Gate}\n  - name: Gate\n");
    const auto result = scenedata::loadContent(content.dir(), registry);
    ASSERT_TRUE(result.content);
    engine::Engine e;
    // The content reaches the engine here, before loadScene asks for menu by name.
    scenedata::install(result.content, e);
    e.scenes().loadScene("menu");
    e.step();
    const auto& locked =
        *e.scenes().activeScene().find("A")->getComponent<scenedata_test::Locked>();
    EXPECT_EQ(locked.code(), 7);
    // Compares addresses: door must lead to the very Gate object of the running scene.
    EXPECT_EQ(locked.door().get(), e.scenes().activeScene().find("Gate"));
}

namespace {

// Objects that alias a list of ten copies of the level below, `levels` deep: 1 + 10 + ... +
// 10^levels objects from a few hundred bytes.
std::string aliasExplosion(int levels) {
    std::string text = "objects:\n  - name: Top\n    children:\n      - &o0 {name: X}\n";
    for (int level = 1; level <= levels; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i) {
            // The first alias gets no comma before it. The std::string is needed because two
            // character literals cannot be joined with +.
            children += (i == 0 ? "" : ", ") + std::string("*o") + std::to_string(level - 1);
        }
        text += "      - &o" + std::to_string(level) + " {name: X" + std::to_string(level) +
                ", children: [" + children + "]}\n";
    }
    return text;
}

} // namespace

TEST_F(Faults, HostileYamlIsRefusedWithItsPlaceAndNothingElse) {
    // The first bracket is at column 10, after "objects: ", so the 256th, the first one too deep,
    // is at 10 + 255 = 265. The brackets are closed again, which leaves the depth as the only
    // mistake.
    const std::string deep = "objects: " + std::string(300, '[') + std::string(300, ']') + "\n";
    const struct {
        const char* what;
        const char* file;
        std::string text;
        int line;
        int column;
        std::string message;
    } cases[] = {
        {"an alias inside the object it names", "scenes/menu.yaml",
         "objects:\n  - &me {name: Me, children: [*me]}\n", 2, 31,
         "the alias '*me' is inside the node it names, which would contain itself"},
        {"a template that aliases itself", "templates/cars.yaml",
         "templates:\n  - &t\n    name: Car\n    children:\n      - *t\n", 5, 9,
         "the alias '*t' is inside the node it names, which would contain itself"},
        {"an alias of no anchor", "scenes/menu.yaml", "objects:\n  - *nobody\n", 2, 5,
         "unknown alias '*nobody'"},
        {"aliases asking for more objects than a file may hold", "scenes/menu.yaml",
         aliasExplosion(6), 2, 3, "more than 1000000 objects, counting every copy an alias makes"},
        // The root map and the first 255 lists make 256 levels.
        {"nesting past the parser's depth", "scenes/menu.yaml", deep, 1, 10 + 255,
         "nested deeper than 256 levels"},
        {"a NUL byte", "scenes/menu.yaml", std::string("objects:\n  - name: A\0B\n", 23), 2, 12,
         "a NUL byte; a content file is text"},
        {"a second document", "scenes/menu.yaml", "objects: []\n---\nobjects: []\n", 2, 1,
         "a second document; a file holds one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectOnlyFault(c.file, c.text, c.line, c.column, c.message);
    }
}

TEST_F(Faults, AnAliasBelowTheObjectLimitIsACopyAtItsOwnPlace) {
    content.write("scenes/menu.yaml", "objects:\n  - &a {name: A, components: [Gadget]}\n"
                                      "  - name: B\n    children: [*a, *a]\n");
    const auto result = scenedata::loadContent(content.dir(), registry);
    ASSERT_EQ(result.faults.size(), 1u);
    EXPECT_EQ(result.faults[0].text(),
              content.file("scenes/menu.yaml") +
                  ":4:20: two objects have the path 'B/A' (the other is at line 4)");
}
