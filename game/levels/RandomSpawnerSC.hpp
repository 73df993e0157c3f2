#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>
#include <vector>

namespace game {

/// Scatters scenery on creation: places `numberOfObjectsToSpawn` objects, each from a different
/// entry of `objectsToSpawn` and each at a different entry of `spawnPoints`, both drawn at
/// random (for each object the spawn point is drawn first, then the template). Entries are
/// distinct by place in the list, so a template listed twice can be placed twice. The lists
/// themselves are never changed, and the placed objects belong to the scene.
///
/// Too few spawn points, or else too few templates, is logged as one error line and nothing is
/// placed. A count of 0 or below places nothing and logs nothing. Both lists are required, and
/// no entry of either may be none.
class RandomSpawnerSC : public engine::Component {
public:
    std::string_view typeName() const override { return "RandomSpawnerSC"; }

    // Configured.
    /// The scenery to choose from; an entry may stand more than once.
    std::vector<engine::TemplateRef> objectsToSpawn;
    /// How many objects to place; 0 or below places none.
    int numberOfObjectsToSpawn = 10;
    /// Where they may stand: each placed object gets a drawn point's world position and rotation.
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;

protected:
    void onCreation() override;
    /// Brings a count above the number of spawn points down to it; nothing else is adjusted.
    void onEdit() override;

private:
    void SpawnObjects();
};

} // namespace game
