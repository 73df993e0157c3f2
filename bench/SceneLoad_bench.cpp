// Scene load: reading and checking a content folder whose one scene holds 5,000 generated
// objects with components, against yaml-cpp's parse of that scene file alone; and, reported,
// building the read scene into a live one (install, load, the frame that swaps it in).

#include "platform/engine/Engine.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/EngineComponents.hpp"
#include "platform/scenedata/Registry.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <yaml-cpp/yaml.h>

namespace {

constexpr int kGroups = 100;
constexpr int kChildrenPerGroup = 49; // 100 roots and 4,900 children: 5,000 objects

/// Writes one object entry at `indent`: transform, tag, layer and a mix of engine components
/// (every object has a mesh and a collider; some have a sound, particles or a button whose
/// click activates a sibling).
void writeObject(std::ostream& out, const std::string& indent, const std::string& name, int i,
                 const std::string& siblingPath) {
    out << indent << "- name: " << name << "\n"
        << indent << "  tag: " << (i % 3 == 0 ? "Prop" : "Untagged") << "\n"
        << indent << "  layer: " << (i % 2 == 0 ? "Default" : "Obstacle") << "\n"
        << indent << "  position: [" << i % 97 << ", " << (i % 5) * 0.5 << ", " << i / 97 << "]\n"
        << indent << "  rotation: [0, " << (i * 37) % 360 << ", 0]\n"
        << indent << "  components:\n"
        << indent << "    - MeshRenderer: {material: " << (i % 2 == 0 ? "Metal" : "Wood") << "}\n"
        << indent << "    - Collider: {size: [1.5, 2, " << 1 + i % 4
        << "], centre: [0, 1, 0], isTrigger: " << (i % 4 == 0 ? "true" : "false") << "}\n";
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

/// A content folder in the temporary directory with the generated scene, removed at exit.
class GeneratedContent {
public:
    GeneratedContent()
        : dir_(std::filesystem::temp_directory_path() /
               ("carcrash-bench-scene-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "scenes");
        write("build.yaml", "scenes: [Generated]\nlayers: {Default: 0, Obstacle: 10}\n");
        write("assets.yaml",
              "sprites: [Button]\nclips: {Hum: 3}\nmaterials: {Metal: \"#808080\", Wood: "
              "\"#A0522D\"}\n");
        std::ostringstream scene;
        scene << "objects:\n";
        int index = 0;
        for (int g = 0; g < kGroups; ++g) {
            const std::string group = "Group" + std::to_string(g);
            writeObject(scene, "  ", group, index++, "");
            scene << "    children:\n";
            for (int c = 0; c < kChildrenPerGroup; ++c) {
                const std::string sibling = group + "/Object" + std::to_string((c + 1) % 49);
                writeObject(scene, "      ", "Object" + std::to_string(c), index++, sibling);
            }
        }
        write("scenes/Generated.yaml", scene.str());
        scenedata::registerEngineComponents(registry_);
    }
    ~GeneratedContent() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    GeneratedContent(const GeneratedContent&) = delete;
    GeneratedContent& operator=(const GeneratedContent&) = delete;

    static GeneratedContent& instance() {
        static GeneratedContent content;
        return content;
    }

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path sceneFile() const { return dir_ / "scenes" / "Generated.yaml"; }
    const scenedata::Registry& registry() const { return registry_; }

    /// Reads the folder; throws with the first fault when the generated data is refused.
    std::shared_ptr<const scenedata::Content> load() const {
        auto result = scenedata::loadContent(dir_, registry_);
        if (!result.content) {
            throw std::runtime_error(result.faults.empty() ? "refused"
                                                           : result.faults.front().text());
        }
        return result.content;
    }

private:
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir_ / relative, std::ios::binary) << text;
    }

    std::filesystem::path dir_;
    scenedata::Registry registry_;
};

void BM_SceneLoad_LoadContent(benchmark::State& state) {
    const GeneratedContent& content = GeneratedContent::instance();
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(content.load());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
BENCHMARK(BM_SceneLoad_LoadContent)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_YamlParse(benchmark::State& state) {
    const GeneratedContent& content = GeneratedContent::instance();
    const std::string file = content.sceneFile().string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(YAML::LoadFile(file));
    }
}
BENCHMARK(BM_SceneLoad_YamlParse)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_Build(benchmark::State& state) {
    const GeneratedContent& generated = GeneratedContent::instance();
    std::shared_ptr<const scenedata::Content> content;
    try {
        content = generated.load();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming(); // the engine's start and shutdown are not the load
        auto e = std::make_unique<engine::Engine>();
        state.ResumeTiming();
        scenedata::install(content, *e);
        e->scenes().loadScene("Generated");
        e->step();
        state.PauseTiming();
        objects = e->objectCount();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SceneLoad_Build)->Unit(benchmark::kMillisecond);

} // namespace
