#pragma once

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace spawn_fixture {

/// A level scene for spawner tests: spawn points point0, point1, ... stand apart, each with
/// its own rotation, under a moved and turned parent (so world and local values differ), and
/// templates prop0, prop1, ... make empty objects of their names.
struct SpawnFixture {
    engine::Engine e;
    std::vector<engine::Ref<engine::GameObject>> points;

    static engine::TemplateRef prop(const std::string& name) {
        return std::make_shared<const engine::ObjectTemplate>(name, [](engine::GameObject&) {});
    }
    static std::vector<engine::TemplateRef> props(int count) {
        std::vector<engine::TemplateRef> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(prop("prop" + std::to_string(i)));
        }
        return out;
    }

    using Setup = std::function<void(engine::SceneBuilder&,
                                     const std::vector<engine::Ref<engine::GameObject>>& points)>;

    /// Loads the scene with `pointCount` spawn points and what `setup` adds; returns after the
    /// swap: creation is done, no first frame has run yet.
    void load(int pointCount, Setup setup) {
        e.scenes().setBuildList({{"level", [this, pointCount, setup](engine::SceneBuilder& b) {
                                      engine::GameObject& parent = b.addRoot("points");
                                      parent.setLocalPosition({100, 2, 0});
                                      parent.setLocalRotation(engine::Quaternion::euler(0, 30, 0));
                                      points.clear();
                                      for (int i = 0; i < pointCount; ++i) {
                                          engine::GameObject& p =
                                              parent.createChild("point" + std::to_string(i));
                                          p.setLocalPosition({10.0f * static_cast<float>(i), 0, 5});
                                          p.setLocalRotation(engine::Quaternion::euler(
                                              0, 15.0f * static_cast<float>(i), 0));
                                          points.emplace_back(p);
                                      }
                                      setup(b, points);
                                  }}});
        e.scenes().loadScene("level");
        e.step();
    }

    /// The index of the spawn point whose world position and rotation `object` has; -1 if none.
    int pointOf(const engine::GameObject& object) const {
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (engine::distance(object.position(), points[i]->position()) < 1e-4f &&
                engine::angleBetween(object.rotation(), points[i]->rotation()) < 0.01f) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    /// The live root objects made from the templates, as (name, spawn point index), in the
    /// order they were placed.
    std::vector<std::pair<std::string, int>> placed() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& root : e.scenes().activeScene().roots()) {
            if (!root->isDestroyed() && root->name().rfind("prop", 0) == 0) {
                out.emplace_back(root->name(), pointOf(*root));
            }
        }
        return out;
    }
};

} // namespace spawn_fixture
