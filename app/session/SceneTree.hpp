#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace app {

/// One object of a listed tree.
struct TreeEntry {
    int depth = 0; // 0 for the object listed first (or a root of the scene)
    std::string path;
    std::string name;
    bool activeSelf = true;
    /// The live components' kinds, in order, each followed by " (disabled)" when switched off.
    std::vector<std::string> components;

    /// The entry as a line of the listing, indented by depth:
    ///   "  ColourPanel (inactive): RenkSecSC"
    std::string text() const;
};

/// The live objects under and including `object`, parents before their children.
std::vector<TreeEntry> listTree(const engine::GameObject& object);
/// Every root object of `scene` with its subtree.
std::vector<TreeEntry> listTree(const engine::Scene& scene);

} // namespace app
