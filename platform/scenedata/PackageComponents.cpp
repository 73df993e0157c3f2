#include "platform/scenedata/PackageComponents.hpp"

#include "platform/elastic/ElasticScale.hpp"
#include "platform/scenedata/ComponentBuilder.hpp"
#include "platform/scenedata/RecordKinds.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/DamageablePart.hpp"
#include "platform/vehicle/EngineSound.hpp"

namespace scenedata {

void registerPackageComponents(Registry& registry) {
    using vehicle::CarController;
    using vehicle::DamageablePart;
    registry.add<DamageablePart>("DamageablePart")
        .field("maxHealth", &DamageablePart::maxHealth)
        .field("startHealth", &DamageablePart::startHealth)
        .field("deactivateOnDeath", &DamageablePart::deactivateOnDeath)
        .field("activateOnDeath", &DamageablePart::activateOnDeath)
        .field("crashImpulse", &DamageablePart::crashImpulse)
        .field("damagePerImpulse", &DamageablePart::damagePerImpulse)
        .operation("kill", &DamageablePart::kill)
        .operation("applyDamage", &DamageablePart::applyDamage);
    registry.add<CarController>("CarController")
        .field("maxAcceleration", &CarController::maxAcceleration)
        .field("maxSpeed", &CarController::maxSpeed)
        .field("brakeDeceleration", &CarController::brakeDeceleration)
        .field("drag", &CarController::drag)
        .field("turnRate", &CarController::turnRate)
        .field("playerControlled", &CarController::playerControlled)
        .field("aiThrottle", &CarController::aiThrottle)
        .field("enginePart", &CarController::enginePart)
        .field("kinematic", &CarController::kinematic)
        .field("parked", &CarController::parked)
        .field("wheels", &CarController::wheels)
        .field("wheelRadius", &CarController::wheelRadius)
        .field("suspensionRestLength", &CarController::suspensionRestLength)
        .field("suspensionStiffness", &CarController::suspensionStiffness)
        .field("wheelFriction", &CarController::wheelFriction);
    using vehicle::EngineSound;
    registry.add<EngineSound>("EngineSound")
        .field("car", &EngineSound::car)
        .field("enginePart", &EngineSound::enginePart)
        .field("pitchBySpeed", &EngineSound::pitchBySpeed)
        .field("volumeBySpeed", &EngineSound::volumeBySpeed);
    using elastic::ElasticScale;
    registry.add<ElasticScale>("ElasticScale")
        .field("rate", &ElasticScale::rate)
        .field("wobbleAmplitude", &ElasticScale::wobbleAmplitude)
        .field("wobbleFrequency", &ElasticScale::wobbleFrequency)
        .field("wobbleDamping", &ElasticScale::wobbleDamping)
        .operation("grow", &ElasticScale::grow)
        .operation("shrink", &ElasticScale::shrink);
}

} // namespace scenedata
