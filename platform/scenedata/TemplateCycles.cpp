/*
 * Treats templates as a graph whose edges say which template places which at start, and reports
 * each edge that closes a loop. Every tree is first flattened into edges kept under its template's
 * name. A depth-first walk then marks names New, OnPath or Done, and an edge to a name still
 * OnPath is a cycle.
 */
#include "platform/scenedata/TemplateCycles.hpp"

#include "platform/engine/ObjectTemplate.hpp"

#include <any>
#include <map>
#include <memory>

namespace scenedata {

namespace {

using WeakTemplate = std::weak_ptr<const engine::ObjectTemplate>;

/// A field of a template's tree that places a template at start, and the template it names.
struct Edge {
    std::string to;
    std::string via; // "Component.field"
};

// Appends to `out`, so the recursion into children gathers the whole tree under one template.
// `values` runs parallel to the class's fields: value i belongs to field i.
void collectEdges(const ObjectData& object, std::vector<Edge>& out) {
    for (const ComponentData& c : object.components) {
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            if (!c.type->fields()[i].placesAtStart) {
                continue;
            }
            const std::string via = c.type->name() + "." + c.type->fields()[i].name;
            const auto add = [&](const WeakTemplate& w) {
                if (const auto t = w.lock()) {
                    out.push_back({t->name(), via});
                }
            };
            // A pointer any_cast gives null for another type or an empty value, so an unset field
            // adds no edge.
            if (const auto* one = std::any_cast<WeakTemplate>(&c.values[i])) {
                add(*one);
            } else if (const auto* many = std::any_cast<std::vector<WeakTemplate>>(&c.values[i])) {
                for (const auto& w : *many) {
                    add(w);
                }
            }
        }
    }
    for (const ObjectData& child : object.children) {
        collectEdges(child, out);
    }
}

} // namespace

void checkTemplateCycles(const std::vector<TemplateSite>& templates,
                         std::vector<Diagnostic>& faults) {
    std::map<std::string, std::vector<Edge>, std::less<>> edges;
    std::map<std::string_view, const TemplateSite*> sites;
    for (const TemplateSite& t : templates) {
        collectEdges(*t.root, edges[t.name]);
        sites.emplace(t.name, &t);
    }
    // A name that is not among `templates` has no entry and acts as a leaf.
    const auto edgesOf = [&edges](std::string_view name) -> const std::vector<Edge>& {
        static const std::vector<Edge> none;
        const auto it = edges.find(name);
        return it == edges.end() ? none : it->second;
    };
    enum class State { New, OnPath, Done };
    std::map<std::string_view, State> state;
    struct Step {
        std::string_view name;
        std::size_t next = 0; // the next edge to follow; the one before it was taken
    };
    // Depth first, with the path in a vector: a long chain of templates cannot overflow the
    // stack.
    for (const auto& [start, unused] : edges) {
        if (state[start] != State::New) {
            continue;
        }
        std::vector<Step> path{{start}};
        state[start] = State::OnPath;
        while (!path.empty()) {
            Step& step = path.back();
            const std::vector<Edge>& out = edgesOf(step.name);
            if (step.next == out.size()) {
                state[step.name] = State::Done;
                path.pop_back();
                continue;
            }
            // Advancing `next` now makes the walk resume at the following edge once the target is
            // done. The push_back below may move the steps, so `step` must not be used after it.
            const Edge& edge = out[step.next++];
            State& target = state[edge.to];
            if (target == State::New) {
                target = State::OnPath;
                path.push_back({edge.to});
                continue;
            }
            // A Done target has had all its edges followed, so walking it again would only repeat
            // the work.
            if (target != State::OnPath) {
                continue;
            }
            // The cycle begins where the target stands on the path, not at the path's start: with
            // path A, B, C and an edge from C to B, `first` is 1 and the chain reads "B -> C ->
            // B".
            std::size_t first = 0;
            while (path[first].name != edge.to) {
                ++first;
            }
            std::string chain, fields;
            for (std::size_t i = first; i < path.size(); ++i) {
                const Edge& taken = edgesOf(path[i].name)[path[i].next - 1];
                chain += std::string(path[i].name) + " -> ";
                fields += (fields.empty() ? "" : ", ") + taken.via;
            }
            // `at` finds the site: a name without one has no edges, so no edge can lead back to it
            // while it is on the path.
            const TemplateSite& site = *sites.at(edge.to);
            faults.push_back({site.file, site.mark.line, site.mark.line > 0 ? site.mark.column : 0,
                              "template '" + edge.to + "' places itself: " + chain + edge.to +
                                  " (through " + fields + ")"});
        }
    }
}

} // namespace scenedata
