#pragma once

#include "platform/scenedata/Diagnostic.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/ObjectData.hpp"

#include <string>
#include <vector>

namespace scenedata {

/// A checked template with the place that defines it.
struct TemplateSite {
    std::string name;
    std::string file;
    Mark mark;
    const ObjectData* root;
};

/// Finds the templates that place themselves, directly or through others: a template whose
/// tree has a field that places templates at start (FieldInfo::placesAtStart, a spawner's
/// list) naming a template that leads back to it. Other template fields may name any template.
/// Instantiating one would recurse without end, so each cycle is one fault at the template
/// where it starts, naming the templates and fields on the way ("A -> B -> A").
void checkTemplateCycles(const std::vector<TemplateSite>& templates,
                         std::vector<Diagnostic>& faults);

} // namespace scenedata
