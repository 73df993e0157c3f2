#pragma once

#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace scenedata {

/// What the names in a checked value stand for while live values are made from it: the
/// objects just built from the same file (or of the live scene, for an edit) and the engine
/// whose assets are used.
class Linker {
public:
    virtual ~Linker() = default;
    virtual engine::Engine& engine() const = 0;
    /// The object at a '/'-separated path, or null. Valid only during the build.
    virtual engine::GameObject* object(std::string_view path) const = 0;
};

} // namespace scenedata
