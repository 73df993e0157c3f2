#include "game/ContentWiring.hpp"

#include "platform/scenedata/Content.hpp"
#include "platform/scenedata/FieldKind.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

namespace {

using scenedata::ComponentData;
using scenedata::Content;
using scenedata::Diagnostic;
using scenedata::ObjectData;

// A component of a scene as the check sees it: where it is and what the file gives it.
struct Placed {
    const ComponentData& data;
    const std::string& file;
    std::string path;
};

// Every component of the build's scenes in build order, with those of the templates they
// place, depth first.
void visit(const Content& content, const std::function<void(const Placed&)>& see) {
    std::function<void(const ObjectData&, const std::string&, const std::string&)> walk;
    walk = [&](const ObjectData& object, const std::string& file, const std::string& path) {
        const ObjectData* source = &object;
        if (object.placed) {
            const auto it = content.templates.find(object.placed->name());
            if (it == content.templates.end() || !it->second.root) {
                return;
            }
            source = it->second.root.get();
        }
        for (const ComponentData& c : source->components) {
            see({c, file, path});
        }
        for (const ObjectData& child : source->children) {
            walk(child, file, path + "/" + child.name);
        }
    };
    for (const auto& scene : content.scenes) {
        for (const ObjectData& root : scene.roots) {
            walk(root, scene.file, root.name);
        }
    }
}

// The checked value of a field of the C++ type `V`, as `FieldKind<V>` reads it; an empty
// value when the file leaves it out, which is the class's default for every field checked
// here (an empty list, an empty name).
template <class V>
typename scenedata::FieldKind<V>::Data fieldData(const ComponentData& c, std::string_view field) {
    using Data = typename scenedata::FieldKind<V>::Data;
    const auto& fields = c.type->fields();
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [field](const auto& f) { return f.name == field; });
    const auto index = static_cast<std::size_t>(it - fields.begin());
    if (it == fields.end() || index >= c.values.size()) {
        return {};
    }
    const Data* data = std::any_cast<Data>(&c.values[index]);
    return data != nullptr ? *data : Data{};
}

std::vector<std::string> templateNames(const ComponentData& c) {
    std::vector<std::string> names;
    for (const auto& t : fieldData<std::vector<engine::TemplateRef>>(c, "carPrefabs")) {
        const auto templ = t.lock();
        names.push_back(templ ? templ->name() : std::string());
    }
    return names;
}

std::string carAt(const std::vector<std::string>& cars, std::size_t i) {
    if (i >= cars.size()) {
        return "no car";
    }
    return cars[i].empty() ? "none" : "'" + cars[i] + "'";
}

struct Carousel {
    std::string place; // "file: path"
    std::vector<std::string> cars;
};

void checkSpawner(const Carousel& carousel, const Placed& spawner,
                  std::vector<Diagnostic>& faults) {
    const auto cars = templateNames(spawner.data);
    const auto& expected = carousel.cars;
    const auto [mine, theirs] =
        std::mismatch(cars.begin(), cars.end(), expected.begin(), expected.end());
    if (mine == cars.end() && theirs == expected.end()) {
        return;
    }
    const auto i = static_cast<std::size_t>(mine - cars.begin());
    faults.push_back(
        {spawner.file, 0, 0,
         spawner.path + ": CarSpawner.carPrefabs differs from the garage's carousel (" +
             carousel.place + ") at car " + std::to_string(i) + ": " + carAt(cars, i) + " here, " +
             carAt(expected, i) +
             " in the carousel; the car chosen in the garage is the car at the same index "
             "here"});
}

// `subject` says where the name is and what it is ("LevelSecSC.resimListesi[1] shows 'snow',
// which"); `outcome` what happens in play.
void checkLevelName(const Content& content, const Placed& at, const std::string& name,
                    const std::string& subject, std::string_view outcome,
                    std::vector<Diagnostic>& faults) {
    const bool inBuild = std::any_of(content.scenes.begin(), content.scenes.end(),
                                     [&](const auto& s) { return s.name == name; });
    if (!inBuild) {
        faults.push_back({at.file, 0, 0,
                          at.path + ": " + subject +
                              " names no scene of the build list (build.yaml), so " +
                              std::string(outcome)});
    }
}

} // namespace

std::vector<Diagnostic> checkWiring(const Content& content) {
    std::vector<Diagnostic> faults;
    std::optional<Carousel> carousel;
    visit(content, [&](const Placed& p) {
        if (!carousel && p.data.type->name() == "CarSelector") {
            carousel = Carousel{p.file + ": " + p.path, templateNames(p.data)};
        }
    });
    visit(content, [&](const Placed& p) {
        const std::string& kind = p.data.type->name();
        if (kind == "CarSpawner" && carousel) {
            checkSpawner(*carousel, p, faults);
        } else if (kind == "LevelSecSC") {
            const auto pictures = fieldData<std::vector<std::shared_ptr<const engine::Sprite>>>(
                p.data, "resimListesi");
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                if (!pictures[i].empty()) {
                    checkLevelName(content, p, pictures[i],
                                   "LevelSecSC.resimListesi[" + std::to_string(i) + "] shows '" +
                                       pictures[i] + "', which",
                                   "playing it loads nothing", faults);
                }
            }
        } else if (kind == "LevelManager") {
            // Left out, the level name is the class's default, empty: nothing is loaded then.
            const auto name = fieldData<std::string>(p.data, "gidilecekLevel");
            checkLevelName(content, p, name, "LevelManager.gidilecekLevel '" + name + "'",
                           "its button loads nothing", faults);
        }
    });
    return faults;
}

} // namespace game
