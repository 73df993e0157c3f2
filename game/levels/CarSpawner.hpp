#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>
#include <vector>

namespace game {

/// Places the car chosen in the garage (CarSelector::carIndex) in a level: on creation, so the
/// car exists before any first frame of the level. The car stands at the spawn point's world
/// position and rotation, at the root of the scene, and belongs to the scene from then on. An
/// index outside `carPrefabs` places nothing and logs "Invalid carIndex: <index>" as an error.
class CarSpawner : public engine::Component {
public:
    std::string_view typeName() const override { return "CarSpawner"; }

    // Configured.
    /// The cars, in the garage carousel's order: entry i is the car shown at index i there.
    /// Required; may be empty (then every index is invalid); no entry may be none.
    std::vector<engine::TemplateRef> carPrefabs;
    /// Where the car is placed. Required.
    engine::Ref<engine::GameObject> spawnPoint;

protected:
    void onCreation() override;

private:
    void SpawnCar();
};

} // namespace game
