#pragma once

#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Physics.hpp"

#include <string>

namespace crash_test {

using testing_support::runUntilFixedStep;

/// An obstacle with a small sphere collider that makes real trigger contacts on demand. It
/// waits far from everything.
class Hitter {
public:
    explicit Hitter(engine::Engine& e) : e_(e), object_(e.createObject("hitter")) {
        auto& c = object_.addComponent<engine::Collider>();
        c.shape = engine::Collider::Shape::Sphere;
        c.radius = 0.5f;
        object_.setPosition(kFar);
    }

    /// Moves onto `target`'s world position with this layer and tag, and runs until a fixed
    /// step has run: a trigger volume there has had its trigger enter.
    void touch(const engine::GameObject& target, int layer = 0, std::string tag = "Untagged") {
        object_.setLayer(layer);
        object_.setTag(std::move(tag));
        object_.setPosition(target.position());
        runUntilFixedStep(e_);
    }
    /// Moves far away and runs until a fixed step has run: the contact has ended.
    void leave() {
        object_.setPosition(kFar);
        runUntilFixedStep(e_);
    }

private:
    static constexpr engine::Vector3 kFar{1000, 0, 0};
    engine::Engine& e_;
    engine::GameObject& object_;
};

} // namespace crash_test
