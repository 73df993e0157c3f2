#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>
#include <vector>

namespace game {

/// Places three different pieces of scenery on its first frame: three distinct entries of
/// `prefabs`, drawn at random, go to spawn points 0, 1 and 2 in the order in which they were
/// first drawn (a draw of an index already chosen is dropped). Spawn points past the third are
/// never used. Fewer than three templates or spawn points is logged as one error line and
/// nothing is placed. Both arrays are required, and no entry of either may be none.
class OptimizedRandomSpawner : public engine::Component {
public:
    std::string_view typeName() const override { return "OptimizedRandomSpawner"; }

    /// How many objects are placed, and how many templates and spawn points are needed.
    static constexpr int spawnCount = 3;

    // Configured.
    /// The scenery to choose from, distinct by place in the array.
    std::vector<engine::TemplateRef> prefabs;
    /// Entries 0, 1 and 2 receive the objects, with their world position and rotation.
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;

protected:
    void onFirstFrame() override;
};

} // namespace game
