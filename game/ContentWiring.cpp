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
    const std::string& file; ///< the file that gives it: the scene's, or its template's
    std::string path;        ///< of its object in the scene
    /// For a component of a placed template: " (the template NAME, placed in FILE:L:C)".
    std::string placement;
};

std::string place(const std::string& file, scenedata::Mark mark) {
    return file + ":" + std::to_string(mark.line) + ":" + std::to_string(mark.column);
}

// Every component of the build's scenes in build order, with those of the templates they
// place, depth first.
void visit(const Content& content, const std::function<void(const Placed&)>& see) {
    std::function<void(const ObjectData&, const std::string&, const std::string&,
                       const std::string&)>
        walk;
    walk = [&](const ObjectData& object, const std::string& file, const std::string& path,
               const std::string& placement) {
        if (object.placed) {
            const auto it = content.templates.find(object.placed->name());
            if (it != content.templates.end() && it->second.root) {
                walk(*it->second.root, it->second.file, path,
                     " (the template " + it->first + ", placed in " + place(file, object.mark) +
                         ")");
            }
            return;
        }
        for (const ComponentData& c : object.components) {
            see({c, file, path, placement});
        }
        for (const ObjectData& child : object.children) {
            walk(child, file, path + "/" + child.name, placement);
        }
    };
    for (const auto& scene : content.scenes) {
        for (const ObjectData& root : scene.roots) {
            walk(root, scene.file, root.name, "");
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

} // namespace

std::vector<Diagnostic> checkWiring(const Content& content) {
    std::vector<Diagnostic> faults;
    std::optional<Carousel> carousel;
    visit(content, [&](const Placed& p) {
        if (!carousel && p.data.type->name() == "CarSelector") {
            carousel = Carousel{p.path + " in " +
                                    place(p.file, markOf(p.data, "carPrefabs", std::nullopt)),
                                templateNames(p.data)};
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
    return faults;
}

} // namespace game
