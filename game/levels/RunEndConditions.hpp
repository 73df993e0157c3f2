#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/physics/Rigidbody.hpp"

#include <string_view>

namespace game {

/// The ends of a run besides its finish line, on a level's object. The player's car (the
/// object tagged "Player") ends the run when it has crashed (a contact of its body of at least
/// `crashImpulse`) and then stayed below `restSpeed` for `restSeconds` of scaled game time, or
/// when its position leaves the box `boundsMin`..`boundsMax`. Either activates `runEnd` (the
/// run-end screen, which counts the run end as it counts the finish's), once for the run; a
/// run whose `runEnd` is already active (the finish was crossed) has ended and ends nothing
/// more. Checked every frame; a level without a player's car ends nothing, and a car without a
/// Rigidbody can end its run only by leaving the bounds.
class RunEndConditions : public engine::Component {
public:
    std::string_view typeName() const override { return "RunEndConditions"; }

    // Configured.
    /// What the end activates; required.
    engine::Ref<engine::GameObject> runEnd;
    /// The level's bounds, world coordinates in m; each axis of `boundsMin` below `boundsMax`.
    engine::Vector3 boundsMin{-300, -50, -300};
    engine::Vector3 boundsMax{300, 300, 1800};
    /// The contact impulse that counts as a crash, in N·s.
    float crashImpulse = 2500;
    /// Below this speed the crashed car is at rest, in m/s.
    float restSpeed = 0.5f;
    /// How long the crashed car must stay at rest, in seconds of scaled game time.
    float restSeconds = 1.5f;

    /// True once the run has ended (here, or at the finish).
    bool ended() const { return ended_; }

protected:
    void everyFrame() override;

private:
    /// Finds the player's car and listens to its body; false while there is none.
    bool watchPlayer();
    bool outOfBounds(engine::Vector3 at) const;
    void end();

    engine::Ref<engine::GameObject> player_;
    engine::Ref<engine::Rigidbody> body_;
    engine::Connection contacts_;
    bool crashed_ = false;
    float still_ = 0;
    bool ended_ = false;
};

} // namespace game
