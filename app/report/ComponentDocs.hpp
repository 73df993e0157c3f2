#pragma once

#include "app/report/Json.hpp"
#include "platform/scenedata/Registry.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// The reference of the component classes that scene data can name, read from the registry
/// itself: each class with its configured fields (kind, default, whether a file must give
/// it), its events and its public operations, grouped by the part of the program that
/// registers it. `carcrash components` prints it; content/COMPONENTS.md is its Markdown form.
class ComponentDocs {
public:
    struct Section {
        std::string_view title;
        std::vector<std::shared_ptr<const scenedata::ComponentType>> types; ///< by name
    };

    /// Registers every component class of the program, part by part.
    ComponentDocs();

    const std::vector<Section>& sections() const { return sections_; }
    /// The class of that name, or null.
    const scenedata::ComponentType* find(std::string_view name) const;

    /// Every class, as plain text for a terminal.
    std::string text() const;
    /// One class, as plain text.
    static std::string text(const scenedata::ComponentType& type);
    /// One class as a JSON object of kind "component": its section, name, fields (name, kind,
    /// default, required), events (name, kind) and operations (their signatures).
    JsonObject json(const scenedata::ComponentType& type) const;
    /// Every class, as the Markdown page content/COMPONENTS.md.
    std::string markdown() const;

private:
    scenedata::Registry registry_;
    std::vector<Section> sections_;
};

} // namespace app
