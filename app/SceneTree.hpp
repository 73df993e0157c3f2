#pragma once

#include <string>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace app {

/// The objects under and including `object`, one per line, indented by depth: the name, the
/// object's own active flag when it is off, and its components (a disabled one marked).
///   Canvas: Canvas
///     ColourPanel (inactive): RenkSecSC
std::string describeTree(const engine::GameObject& object);
/// Every root object of `scene` with its subtree.
std::string describeTree(const engine::Scene& scene);

} // namespace app
