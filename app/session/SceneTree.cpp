/*
 * Flattens an object tree into a list by walking it depth first, and turns an entry into a line of
 * text. Both listTree() overloads share one recursive walk that appends to a single vector, so the
 * nesting survives only in each entry's depth.
 */
#include "app/session/SceneTree.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

namespace app {

namespace {

void list(const engine::GameObject& o, int depth, std::vector<TreeEntry>& out) {
    // Returning here drops the subtree too, so the children of a destroyed object are not listed.
    if (o.isDestroyed()) {
        return;
    }
    TreeEntry entry{depth, o.path(), o.name(), o.activeSelf(), {}};
    for (const auto& c : o.components()) {
        if (!c->isDestroyed()) {
            entry.components.push_back(std::string(c->typeName()) +
                                       (c->enabled() ? "" : " (disabled)"));
        }
    }
    out.push_back(std::move(entry));
    for (const auto& child : o.children()) {
        list(*child, depth + 1, out);
    }
}

} // namespace

std::string TreeEntry::text() const {
    std::string out(static_cast<std::size_t>(depth) * 2, ' ');
    out += name;
    if (!activeSelf) {
        out += " (inactive)";
    }
    // The first component follows a colon and later ones a comma; an object without components
    // ends at its name.
    const char* separator = ": ";
    for (const auto& c : components) {
        out += separator + c;
        separator = ", ";
    }
    return out;
}

std::vector<TreeEntry> listTree(const engine::GameObject& object) {
    std::vector<TreeEntry> out;
    list(object, 0, out);
    return out;
}

std::vector<TreeEntry> listTree(const engine::Scene& scene) {
    std::vector<TreeEntry> out;
    for (const auto& root : scene.roots()) {
        list(*root, 0, out);
    }
    return out;
}

} // namespace app
