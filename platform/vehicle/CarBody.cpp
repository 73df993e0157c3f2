/*
 * Climbs from a part through its parents and returns the first Rigidbody met, so a body on the
 * part itself wins.
 */
#include "platform/vehicle/CarBody.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/Rigidbody.hpp"

namespace vehicle {

engine::Rigidbody* carBodyOf(engine::GameObject& part) {
    for (engine::GameObject* o = &part; o != nullptr; o = o->parent()) {
        if (auto* body = o->getComponent<engine::Rigidbody>()) {
            return body;
        }
    }
    return nullptr;
}

} // namespace vehicle
