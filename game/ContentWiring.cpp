#include "game/ContentWiring.hpp"

#include "platform/scenedata/Content.hpp"
#include "platform/scenedata/FieldKind.hpp"

#include <algorithm>
#include <functional>
#include <map>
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
    const std::string& file; ///< the file that gives it: the scene's, or its template's
    std::string path;        ///< of its object in the scene (or in its template)
    /// For a component of a placed template: " (the template NAME, placed in FILE:L:C)".
    std::string placement;
    const scenedata::SceneData* scene = nullptr; ///< the scene it plays in; null in a template
};

std::string place(const std::string& file, scenedata::Mark mark) {
    return file + ":" + std::to_string(mark.line) + ":" + std::to_string(mark.column);
}

using Visitor = std::function<void(const Placed&)>;

// The components of `object` and its subtree, depth first; those of the templates it places
// too when `intoTemplates`.
void walk(const Content& content, const ObjectData& object, const std::string& file,
          const std::string& path, const std::string& placement, const scenedata::SceneData* scene,
          bool intoTemplates, const Visitor& see) {
    if (object.placed) {
        const auto it = content.templates.find(object.placed->name());
        if (intoTemplates && it != content.templates.end() && it->second.root) {
            walk(content, *it->second.root, it->second.file, path,
                 " (the template " + it->first + ", placed in " + place(file, object.mark) + ")",
                 scene, true, see);
        }
        return;
    }
    for (const ComponentData& c : object.components) {
        see({c, file, path, placement, scene});
    }
    for (const ObjectData& child : object.children) {
        walk(content, child, file, path + "/" + child.name, placement, scene, intoTemplates, see);
    }
}

// Every component of the build's scenes in build order, with those of the templates they
// place, depth first.
void visit(const Content& content, const Visitor& see) {
    for (const auto& scene : content.scenes) {
        for (const ObjectData& root : scene.roots) {
            walk(content, root, scene.file, root.name, "", &scene, true, see);
        }
    }
}

// Every component as its file gives it, once: the templates', then the scenes'.
void visitFiles(const Content& content, const Visitor& see) {
    for (const auto& [name, templ] : content.templates) {
        if (templ.root) {
            walk(content, *templ.root, templ.file, name, "", nullptr, false, see);
        }
    }
    for (const auto& scene : content.scenes) {
        for (const ObjectData& root : scene.roots) {
            walk(content, root, scene.file, root.name, "", &scene, false, see);
        }
    }
}

// The index of a field of the component's class; the field count when it has none of that name.
std::size_t fieldIndex(const ComponentData& c, std::string_view field) {
    const auto& fields = c.type->fields();
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [field](const auto& f) { return f.name == field; });
    return static_cast<std::size_t>(it - fields.begin());
}

// Where a field is written: at item `item` of its list when there is one, else at its value,
// else (the field left out) at the component.
scenedata::Mark markOf(const ComponentData& c, std::string_view field,
                       std::optional<std::size_t> item) {
    const auto i = fieldIndex(c, field);
    if (i >= c.marks.size() || c.marks[i].at.line == 0) {
        return c.mark;
    }
    const auto& marks = c.marks[i];
    return item && *item < marks.items.size() ? marks.items[*item] : marks.at;
}

Diagnostic fault(const Placed& at, std::string_view field, std::optional<std::size_t> item,
                 std::string message) {
    const scenedata::Mark mark = markOf(at.data, field, item);
    return {at.file, mark.line, mark.column, at.path + ": " + std::move(message) + at.placement};
}

// The checked value of a field of the C++ type `V`, as `FieldKind<V>` reads it; an empty
// value when the file leaves it out, which is the class's default for every field checked
// here (an empty list, an empty name).
template <class V>
typename scenedata::FieldKind<V>::Data fieldData(const ComponentData& c, std::string_view field) {
    using Data = typename scenedata::FieldKind<V>::Data;
    const auto index = fieldIndex(c, field);
    if (index >= c.values.size()) {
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
    std::string place; // "path in file:line:column"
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
    faults.push_back(fault(spawner, "carPrefabs", i,
                           "CarSpawner.carPrefabs differs from the garage's carousel (" +
                               carousel.place + ") at car " + std::to_string(i) + ": " +
                               carAt(cars, i) + " here, " + carAt(expected, i) +
                               " in the carousel; the car chosen in the garage is the car at "
                               "the same index here"));
}

// `subject` says where the name is and what it is ("LevelSecSC.resimListesi[1] shows 'snow',
// which"); `outcome` what happens in play.
// `field` and `item` say where it is written.
void checkLevelName(const Content& content, const Placed& at, const std::string& name,
                    std::string_view field, std::optional<std::size_t> item,
                    const std::string& subject, std::string_view outcome,
                    std::vector<Diagnostic>& faults) {
    const bool inBuild = std::any_of(content.scenes.begin(), content.scenes.end(),
                                     [&](const auto& s) { return s.name == name; });
    if (!inBuild) {
        faults.push_back(fault(at, field, item,
                               subject + " names no scene of the build list (build.yaml), so " +
                                   std::string(outcome)));
    }
}

// The object at `path` among `roots` ("Canvas/RunEnd/Restart"); null when there is none (or it
// is inside a placed template).
const ObjectData* findObject(const std::vector<ObjectData>& roots, std::string_view path) {
    const std::vector<ObjectData>* level = &roots;
    const ObjectData* found = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto it = std::find_if(level->begin(), level->end(),
                                     [name](const ObjectData& o) { return o.name == name; });
        if (it == level->end()) {
            return nullptr;
        }
        found = &*it;
        level = &it->children;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return found;
}

std::string layerName(const Content& content, int layer) {
    for (const auto& [name, number] : content.layers) {
        if (number == layer) {
            return std::to_string(layer) + " (" + name + ")";
        }
    }
    return std::to_string(layer);
}

// What an AI car reacts to: the trigger layers of a RagdollYaratCs with isAI set.
struct AiReaction {
    engine::LayerMask layers;
    std::string place; ///< "TrafficCar in templates/traffic.yaml:10:9"
};

// A car that the player drives: found by tag "Player" and hit on a layer the AI cars name.
void checkPlayerCar(const Content& content, const std::string& name, const std::string& usedBy,
                    const std::vector<AiReaction>& reactions, std::vector<Diagnostic>& faults) {
    const auto it = content.templates.find(name);
    if (it == content.templates.end() || !it->second.root) {
        return;
    }
    const ObjectData& car = *it->second.root;
    const auto at = [&](std::string message) {
        faults.push_back({it->second.file, car.mark.line, car.mark.column,
                          name + ": " + std::move(message) + " (a car of " + usedBy + ")"});
    };
    const std::string tag = car.tag.value_or("Untagged");
    if (tag != "Player") {
        at("the car's tag is '" + tag +
           "', not 'Player': the game finds the player's car by that tag, so this one could "
           "not be driven, followed by the camera or crash");
    }
    const int layer = car.layer.value_or(0);
    for (const AiReaction& ai : reactions) {
        if (!ai.layers.contains(layer)) {
            at("the car is on layer " + layerName(content, layer) +
               ", which the AI car's RagdollYaratCs.tetiklemeKatmanlari (" + ai.place +
               ") does not name, so AI cars never react to it");
            break;
        }
    }
}

// A run end's plain Restart button loads a scene by name: its own, or the player restarts
// into another level.
void checkRestart(const Placed& runEnd, std::vector<Diagnostic>& warnings) {
    const auto button = fieldData<engine::Ref<engine::GameObject>>(runEnd.data, "restartBtn");
    const ObjectData* object =
        runEnd.scene != nullptr ? findObject(runEnd.scene->roots, button.path) : nullptr;
    if (object == nullptr) {
        return;
    }
    for (const ComponentData& c : object->components) {
        if (c.type->name() != "Button") {
            continue;
        }
        const auto bindings = fieldData<std::vector<scenedata::Binding>>(c, "onClick");
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            const auto& b = bindings[i];
            if (b.action == scenedata::BindingData::Action::LoadScene &&
                b.scene != runEnd.scene->name) {
                const scenedata::Mark mark = markOf(c, "onClick", i);
                warnings.push_back({runEnd.file, mark.line, mark.column,
                                    button.path + ": the Restart button of the run end (" +
                                        runEnd.path + " VelmarAds.restartBtn) loads '" + b.scene +
                                        "', not its own scene '" + runEnd.scene->name + "'"});
            }
        }
    }
}

// A release without one of its objects never happens.
void checkRelease(const Placed& p, std::vector<Diagnostic>& warnings) {
    for (const char* field : {"parentObject", "childObject"}) {
        if (fieldData<engine::Ref<engine::GameObject>>(p.data, field).path.empty()) {
            const scenedata::Mark mark = markOf(p.data, field, std::nullopt);
            warnings.push_back({p.file, mark.line, mark.column,
                                p.path + ": DetachChildOnEnable." + field +
                                    " is not set, so the enable releases nothing"});
        }
    }
}

} // namespace

WiringReport checkWiring(const Content& content) {
    WiringReport report;
    std::vector<Diagnostic>& faults = report.faults;
    std::optional<Carousel> carousel;
    visit(content, [&](const Placed& p) {
        if (!carousel && p.data.type->name() == "CarSelector") {
            carousel = Carousel{p.path + " in " +
                                    place(p.file, markOf(p.data, "carPrefabs", std::nullopt)),
                                templateNames(p.data)};
        }
    });
    std::vector<AiReaction> reactions;
    visitFiles(content, [&](const Placed& p) {
        const std::string& kind = p.data.type->name();
        if (kind == "RagdollYaratCs" && fieldData<bool>(p.data, "isAI")) {
            reactions.push_back({fieldData<engine::LayerMask>(p.data, "tetiklemeKatmanlari"),
                                 p.path + " in " + place(p.file, p.data.mark)});
        } else if (kind == "DetachChildOnEnable") {
            checkRelease(p, report.warnings);
        } else if (kind == "VelmarAds") {
            checkRestart(p, report.warnings);
        }
    });
    // Each car once, as the first list that holds it names it.
    std::map<std::string, std::string, std::less<>> cars;
    const auto addCars = [&](const ComponentData& c, const std::string& usedBy) {
        for (const std::string& name : templateNames(c)) {
            if (!name.empty()) {
                cars.emplace(name, usedBy);
            }
        }
    };
    visit(content, [&](const Placed& p) {
        const std::string& kind = p.data.type->name();
        if (kind == "CarSelector" || kind == "CarSpawner") {
            addCars(p.data, p.path + " " + kind + ".carPrefabs in " +
                                place(p.file, markOf(p.data, "carPrefabs", std::nullopt)));
        }
    });
    for (const auto& [name, usedBy] : cars) {
        checkPlayerCar(content, name, usedBy, reactions, faults);
    }
    visit(content, [&](const Placed& p) {
        const std::string& kind = p.data.type->name();
        if (kind == "CarSpawner" && carousel) {
            checkSpawner(*carousel, p, faults);
        } else if (kind == "LevelSecSC") {
            const auto pictures = fieldData<std::vector<std::shared_ptr<const engine::Sprite>>>(
                p.data, "resimListesi");
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                if (!pictures[i].empty()) {
                    checkLevelName(content, p, pictures[i], "resimListesi", i,
                                   "LevelSecSC.resimListesi[" + std::to_string(i) + "] shows '" +
                                       pictures[i] + "', which",
                                   "playing it loads nothing", faults);
                }
            }
        } else if (kind == "LevelManager") {
            // Left out, the level name is the class's default, empty: nothing is loaded then.
            const auto name = fieldData<std::string>(p.data, "gidilecekLevel");
            checkLevelName(content, p, name, "gidilecekLevel", std::nullopt,
                           "LevelManager.gidilecekLevel '" + name + "'", "its button loads nothing",
                           faults);
        }
    });
    return report;
}

} // namespace game
