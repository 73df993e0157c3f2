#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace app {

/// The values that play changes and that no configured field shows, read as text in the form
/// the configured fields have (numbers as `3.5`, vectors as `[1, 0.5, 0]`, bools as
/// `true`/`false`):
///  - `Transform.position`, `.rotation` (Euler angles in degrees) and `.scale`: the object's
///    own values, relative to its parent, as scene files give them; `Transform.worldPosition`,
///    `.worldRotation` and `.worldScale`: the same in the world;
///  - `Animator.state` (its current state, empty for none), `.time` (seconds into it),
///    `.normalizedTime` (0..1 of its length), `.speed` (its playback speed with the speed
///    parameter, negative while it plays backwards) and each of its parameters by name (the
///    value it has now).
class LiveValues {
public:
    /// The names `Transform` offers, for help and faults: "position, rotation, ...".
    static const char* transformNames();
    /// The names an animator offers beside its configured fields, its parameters not counted.
    static const char* animatorNames();

    /// `Transform.name` of `object`; nothing when `name` is not one of them.
    static std::optional<std::string> transform(const engine::GameObject& object,
                                                std::string_view name);
    /// The live value `name` of `animator`; nothing when it has none of that name.
    static std::optional<std::string> animator(const engine::Animator& animator,
                                               std::string_view name);
};

} // namespace app
