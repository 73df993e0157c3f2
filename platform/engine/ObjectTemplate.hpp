#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

/// A stored object tree, known by its name. Instantiating it (Engine::instantiate) makes a
/// fresh root object and lets the template fill it: name, tag, layer, active flag, transform,
/// components with their configured fields, children.
class ObjectTemplate {
public:
    using Builder = std::function<void(GameObject& root)>;

    ObjectTemplate(std::string name, Builder build)
        : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    /// Fills `root`, a fresh object not yet live; hooks run once the tree is complete.
    void build(GameObject& root) const { build_(root); }

private:
    std::string name_;
    Builder build_;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

} // namespace engine
