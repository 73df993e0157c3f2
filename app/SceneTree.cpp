/*
 * Writes an object tree as indented text by a depth-first walk that leaves out destroyed objects
 * along with their subtrees.
 */
#include "app/SceneTree.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

namespace app {

namespace {

void describe(const engine::GameObject& o, int depth, std::string& out) {
    if (o.isDestroyed()) {
        return;
    }
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += o.name();
    if (!o.activeSelf()) {
        out += " (inactive)";
    }
    // Changes only after a component is written, so a skipped one leaves no stray comma and an
    // object without components gets no colon.
    const char* separator = ": ";
    for (const auto& c : o.components()) {
        if (!c->isDestroyed()) {
            out += separator;
            out += c->typeName();
            if (!c->enabled()) {
                out += " (disabled)";
            }
            separator = ", ";
        }
    }
    out += '\n';
    for (const auto& child : o.children()) {
        describe(*child, depth + 1, out);
    }
}

} // namespace

std::string describeTree(const engine::GameObject& object) {
    std::string out;
    // Depth starts at 0 here, however deep the object sits in its scene.
    describe(object, 0, out);
    return out;
}

std::string describeTree(const engine::Scene& scene) {
    std::string out;
    for (const auto& root : scene.roots()) {
        describe(*root, 0, out);
    }
    return out;
}

} // namespace app
