// Scene load: reading and checking a content folder whose one scene holds 5,000 generated
// objects with components, against libyaml's bare event parse and yaml-cpp's parse of that
// scene file alone; the heap that checking a 50 MB scene takes; building read scenes into live
// ones (install, load, the frame that swaps them in) at two sizes; and a load of a folder
// read before against its first.

#include "platform/engine/Engine.hpp"
#include "platform/engine/TempFolder.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/EngineComponents.hpp"
#include "platform/scenedata/Registry.hpp"
#include "support/HeapCount.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <yaml-cpp/yaml.h>
#include <yaml.h>

namespace {

constexpr int kChildrenPerGroup = 49; // each root with 49 children: 50 objects a group
constexpr int kObjects = 5'000;
// About 50 MB of scene file.
constexpr int kLargeObjects = 170'000;

/// Whether the generated objects carry a box collider each (the physics world's solids and
/// triggers), or leave them out to measure the engine's own part of a build.
enum class Colliders { With, Without };

/// Writes one object entry at `indent`: transform, tag, layer and a mix of engine components
/// (every object has a mesh and, unless left out, a collider; some have a sound, particles or a
/// button whose click activates a sibling).
void writeObject(std::ostream& out, const std::string& indent, const std::string& name, int i,
                 const std::string& siblingPath, Colliders colliders) {
    out << indent << "- name: " << name << "\n"
        << indent << "  tag: " << (i % 3 == 0 ? "Prop" : "Untagged") << "\n"
        << indent << "  layer: " << (i % 2 == 0 ? "Default" : "Obstacle") << "\n"
        << indent << "  position: [" << i % 97 << ", " << (i % 5) * 0.5 << ", " << i / 97 << "]\n"
        << indent << "  rotation: [0, " << (i * 37) % 360 << ", 0]\n"
        << indent << "  components:\n"
        << indent << "    - MeshRenderer: {material: " << (i % 2 == 0 ? "Metal" : "Wood") << "}\n";
    if (colliders == Colliders::With) {
        out << indent << "    - Collider: {size: [1.5, 2, " << 1 + i % 4
            << "], centre: [0, 1, 0], isTrigger: " << (i % 4 == 0 ? "true" : "false") << "}\n";
    }
    if (i % 4 == 1) {
        out << indent << "    - AudioSource: {clip: Hum, loop: true, volume: 0.5}\n";
    }
    if (i % 10 == 2) {
        out << indent << "    - ParticleSystem: {emissionRate: 12, lifetime: 2}\n";
    }
    if (i % 20 == 3 && !siblingPath.empty()) {
        out << indent << "    - Button: {onClick: [{activate: " << siblingPath << "}]}\n";
    }
}

/// A content folder in the temporary directory with a generated scene of `objects` objects,
/// removed at exit.
class GeneratedContent {
public:
    GeneratedContent(int objects, Colliders colliders)
        : folder_("carcrash-bench-scene-" + std::to_string(objects) +
                  (colliders == Colliders::With ? "" : "-bare")) {
        if (dir().empty()) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        std::filesystem::create_directories(dir() / "scenes");
        write("build.yaml", "scenes: [Generated]\nlayers: {Default: 0, Obstacle: 10}\n");
        write("assets.yaml",
              "sprites: [Button]\nclips: {Hum: 3}\nmaterials: {Metal: \"#808080\", Wood: "
              "\"#A0522D\"}\n");
        std::ostringstream scene;
        scene << "objects:\n";
        int index = 0;
        for (int g = 0; g < objects / (kChildrenPerGroup + 1); ++g) {
            const std::string group = "Group" + std::to_string(g);
            writeObject(scene, "  ", group, index++, "", colliders);
            scene << "    children:\n";
            for (int c = 0; c < kChildrenPerGroup; ++c) {
                const std::string sibling = group + "/Object" + std::to_string((c + 1) % 49);
                writeObject(scene, "      ", "Object" + std::to_string(c), index++, sibling,
                            colliders);
            }
        }
        write("scenes/Generated.yaml", scene.str());
    }

    static GeneratedContent& instance(int objects = kObjects,
                                      Colliders colliders = Colliders::With) {
        static std::map<std::pair<int, Colliders>, std::unique_ptr<GeneratedContent>> made;
        auto& content = made[{objects, colliders}];
        if (!content) {
            content = std::make_unique<GeneratedContent>(objects, colliders);
        }
        return *content;
    }

    const std::filesystem::path& dir() const { return folder_.path(); }
    std::filesystem::path sceneFile() const { return dir() / "scenes" / "Generated.yaml"; }

    /// Reads the folder with `registry` (the process keeps what a registry has read: a fresh
    /// one reads afresh); throws with the first fault when the generated data is refused.
    std::shared_ptr<const scenedata::Content> load(const scenedata::Registry& registry) const {
        auto result = scenedata::loadContent(dir(), registry);
        if (!result.content) {
            throw std::runtime_error(result.faults.empty() ? "refused"
                                                           : result.faults.front().text());
        }
        return result.content;
    }

private:
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir() / relative, std::ios::binary) << text;
    }

    engine::TempFolder folder_;
};

std::unique_ptr<scenedata::Registry> engineRegistry() {
    auto registry = std::make_unique<scenedata::Registry>();
    scenedata::registerEngineComponents(*registry);
    return registry;
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Installs the content into a fresh engine, loads the generated scene and runs the frame that
/// swaps it in; the engine's start and shutdown are not timed. The live objects.
std::size_t buildScene(benchmark::State& state, std::shared_ptr<const scenedata::Content> content) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>();
    state.ResumeTiming();
    scenedata::install(std::move(content), *e);
    e->scenes().loadScene("Generated");
    e->step();
    state.PauseTiming();
    const std::size_t objects = e->objectCount();
    e.reset();
    state.ResumeTiming();
    return objects;
}

void BM_SceneLoad_LoadContent(benchmark::State& state) {
    const GeneratedContent& content = GeneratedContent::instance();
    for (auto _ : state) {
        state.PauseTiming();
        auto registry = engineRegistry();
        state.ResumeTiming();
        try {
            benchmark::DoNotOptimize(content.load(*registry));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
BENCHMARK(BM_SceneLoad_LoadContent)->Unit(benchmark::kMillisecond);

// The floor: the file read and every event of it parsed, nothing kept.
void BM_SceneLoad_LibyamlEvents(benchmark::State& state) {
    const GeneratedContent& content = GeneratedContent::instance();
    std::size_t events = 0;
    for (auto _ : state) {
        const std::string bytes = bytesOf(content.sceneFile());
        yaml_parser_t parser;
        yaml_parser_initialize(&parser);
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size());
        events = 0;
        for (bool end = false; !end;) {
            yaml_event_t event;
            if (yaml_parser_parse(&parser, &event) == 0) {
                state.SkipWithError("libyaml refused the generated scene");
                break;
            }
            end = event.type == YAML_STREAM_END_EVENT;
            ++events;
            yaml_event_delete(&event);
        }
        yaml_parser_delete(&parser);
    }
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_SceneLoad_LibyamlEvents)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_YamlParse(benchmark::State& state) {
    const GeneratedContent& content = GeneratedContent::instance();
    const std::string file = content.sceneFile().string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(YAML::LoadFile(file));
    }
}
BENCHMARK(BM_SceneLoad_YamlParse)->Unit(benchmark::kMillisecond);

// What `carcrash check` holds at most on the heap while it reads a 50 MB scene, per byte of
// the scene file.
void BM_SceneLoad_CheckMemory(benchmark::State& state) {
    const GeneratedContent& content = GeneratedContent::instance(kLargeObjects);
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(content.sceneFile()));
    double peak = 0;
    for (auto _ : state) {
        auto registry = engineRegistry();
        const auto before = bench::HeapCount::now().liveBytes;
        bench::HeapCount::resetPeak();
        try {
            benchmark::DoNotOptimize(content.load(*registry));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        peak = static_cast<double>(bench::HeapCount::peakLiveBytes() - before);
    }
    state.counters["file_bytes"] = fileBytes;
    state.counters["peak_per_file_byte"] = peak / fileBytes;
}
BENCHMARK(BM_SceneLoad_CheckMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void buildGenerated(benchmark::State& state, Colliders colliders) {
    const GeneratedContent& generated =
        GeneratedContent::instance(static_cast<int>(state.range(0)), colliders);
    std::shared_ptr<const scenedata::Content> content;
    const auto registry = engineRegistry();
    try {
        content = generated.load(*registry);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        objects = buildScene(state, content);
    }
    state.counters["objects"] = static_cast<double>(objects);
}

void BM_SceneLoad_Build(benchmark::State& state) {
    buildGenerated(state, Colliders::With);
}
BENCHMARK(BM_SceneLoad_Build)
    ->Arg(kObjects)
    ->Arg(7'900)
    ->Arg(79'000)
    ->Unit(benchmark::kMillisecond);

// The same objects without their colliders: the engine's and the scene data's part of a build,
// apart from the physics world's insertion of its solids.
void BM_SceneLoad_BuildWithoutColliders(benchmark::State& state) {
    buildGenerated(state, Colliders::Without);
}
BENCHMARK(BM_SceneLoad_BuildWithoutColliders)
    ->Arg(7'900)
    ->Arg(79'000)
    ->Unit(benchmark::kMillisecond);

// A scene loaded by a process for the first time: the folder read and checked, then built.
void BM_SceneLoad_FirstLoad(benchmark::State& state) {
    const GeneratedContent& generated = GeneratedContent::instance();
    for (auto _ : state) {
        state.PauseTiming();
        auto registry = engineRegistry();
        state.ResumeTiming();
        try {
            buildScene(state, generated.load(*registry));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
BENCHMARK(BM_SceneLoad_FirstLoad)->Unit(benchmark::kMillisecond);

// The same scene loaded again by that process: what it read is kept.
void BM_SceneLoad_SecondLoad(benchmark::State& state) {
    const GeneratedContent& generated = GeneratedContent::instance();
    const auto registry = engineRegistry();
    for (auto _ : state) {
        try {
            buildScene(state, generated.load(*registry));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
BENCHMARK(BM_SceneLoad_SecondLoad)->Unit(benchmark::kMillisecond);

} // namespace
