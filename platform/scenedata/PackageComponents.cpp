/*
 * Describes the vehicle and elastic scale component classes to a Registry, so that scene files and
 * live edits can name them and their fields. Each chain starts with add, then ties names used in
 * files to member pointers; means gives the field before it a text for people, and operation names
 * a method. The strings are part of the file format: a C++ member can be renamed without touching
 * content, but a changed string makes files that use the old one fail with an unknown field or
 * component.
 */
#include "platform/scenedata/PackageComponents.hpp"

#include "platform/elastic/ElasticScale.hpp"
#include "platform/scenedata/ComponentBuilder.hpp"
#include "platform/scenedata/EngineFieldKinds.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/DamageablePart.hpp"
#include "platform/vehicle/Deformable.hpp"
#include "platform/vehicle/EngineSound.hpp"

namespace scenedata {

// Call this once per registry and before content is read with it: Registry::insert asserts that a
// class name is new, and ObjectFileReader reports a class it cannot find as unknown. Each name
// must equal the class's typeName(), because Registry::setField looks the class up by that.
void registerPackageComponents(Registry& registry) {
    using vehicle::CarController;
    using vehicle::DamageablePart;
    // By the units given, crashImpulse 500 and damagePerImpulse 0.01 make an impulse of 2000 N·s
    // cost 20 health, while one of 400 N·s is no crash.
    registry.add<DamageablePart>("DamageablePart")
        .field("maxHealth", &DamageablePart::maxHealth)
        .means("the health of the undamaged part")
        .field("startHealth", &DamageablePart::startHealth)
        .means("the health it starts with; none for maxHealth")
        .field("deactivateOnDeath", &DamageablePart::deactivateOnDeath)
        .means("objects switched off when its health reaches zero")
        .field("activateOnDeath", &DamageablePart::activateOnDeath)
        .means("objects switched on when its health reaches zero")
        .field("crashImpulse", &DamageablePart::crashImpulse)
        .means("the least contact impulse of the car's body that is a crash, in N·s; 0 for none")
        .field("damagePerImpulse", &DamageablePart::damagePerImpulse)
        .means("health lost per N·s of a crash's impulse")
        .operation("kill", &DamageablePart::kill)
        .operation("applyDamage", &DamageablePart::applyDamage);
    // Units change from field to field. Stiffness is per kg, so 50 on a car of 1200 kg means
    // 60,000 N/m, and one setting suits cars of different mass. The order of the wheels list
    // carries its meaning, so sorting it changes which wheel is which.
    registry.add<CarController>("CarController")
        .field("maxAcceleration", &CarController::maxAcceleration)
        .means("acceleration at full throttle with a healthy engine, in m/s²")
        .field("maxSpeed", &CarController::maxSpeed)
        .means("top speed, forwards and in reverse, in m/s")
        .field("brakeDeceleration", &CarController::brakeDeceleration)
        .means("deceleration at full brake, in m/s²")
        .field("drag", &CarController::drag)
        .means("rolling resistance: a steady deceleration towards rest, in m/s²")
        .field("turnRate", &CarController::turnRate)
        .means("turn rate at full steer and top speed, in degrees per second")
        .field("playerControlled", &CarController::playerControlled)
        .means("the keyboard drives the car")
        .field("aiThrottle", &CarController::aiThrottle)
        .means("the steady throttle, -1 to 1, of a car the player does not drive")
        .field("enginePart", &CarController::enginePart)
        .means("the engine part whose health scales the acceleration; none for always full")
        .field("kinematic", &CarController::kinematic)
        .means("moves the object itself even when it has a Rigidbody, which then follows")
        .field("parked", &CarController::parked)
        .means("the car stands: no vehicle, its body rests until something hits it")
        .field("wheels", &CarController::wheels)
        .means("the wheels' child objects: front left, front right, rear left, rear right")
        .field("wheelRadius", &CarController::wheelRadius)
        .means("the wheels' radius, in metres")
        .field("suspensionRestLength", &CarController::suspensionRestLength)
        .means("the spring's length at rest above each wheel's centre, in metres")
        .field("suspensionStiffness", &CarController::suspensionStiffness)
        .means("spring stiffness per kg of the car, in N/m per kg")
        .field("wheelFriction", &CarController::wheelFriction)
        .means("tyre grip as a friction coefficient: 1 holds about 1 g of cornering");
    using vehicle::Deformable;
    // The multiplier is in metres per N·s, so usable values are small: 0.0001 turns 2000 N·s into
    // 0.2 m, which a maxDisplacement of 0.15 holds to 0.15 m.
    registry.add<Deformable>("Deformable")
        .field("minImpulse", &Deformable::minImpulse)
        .means("the least contact impulse of the car's body that dents its mesh, in N·s")
        .field("multiplier", &Deformable::multiplier)
        .means("dent depth per N·s of the contact's impulse, in metres")
        .field("radius", &Deformable::radius)
        .means("how far from the contact point the mesh gives way, in metres")
        .field("maxDisplacement", &Deformable::maxDisplacement)
        .means("the deepest dent, and the furthest any vertex moves over all dents, in metres")
        .field("noise", &Deformable::noise)
        .means("each vertex's share of a dent varies by up to this fraction, 0 to 1");
    using vehicle::EngineSound;
    // The curves run over a fraction of top speed, not m/s: 15 m/s in a car with maxSpeed 30 is
    // looked up at 0.5.
    registry.add<EngineSound>("EngineSound")
        .field("car", &EngineSound::car)
        .means("the car whose speed is heard; none is heard as a car at rest")
        .field("enginePart", &EngineSound::enginePart)
        .means("the engine part whose death silences the loop; none never silences it")
        .field("pitchBySpeed", &EngineSound::pitchBySpeed)
        .means("(speed as a fraction of top speed, pitch) points of the loop's pitch curve")
        .field("volumeBySpeed", &EngineSound::volumeBySpeed)
        .means("(speed as a fraction of top speed, volume) points of the loop's volume curve");
    using elastic::ElasticScale;
    // The rate is the inverse of a duration: 2 finishes in half a second, 0.5 in two seconds. A
    // wobbleAmplitude of 0.1 on a scale of 3 overshoots by 0.3.
    registry.add<ElasticScale>("ElasticScale")
        .field("rate", &ElasticScale::rate)
        .means("grow or shrink progress per second; 1 takes one second")
        .field("wobbleAmplitude", &ElasticScale::wobbleAmplitude)
        .means("the wobble's first overshoot, as a fraction of the scale")
        .field("wobbleFrequency", &ElasticScale::wobbleFrequency)
        .means("swings of the wobble per second")
        .field("wobbleDamping", &ElasticScale::wobbleDamping)
        .means("how fast the wobble dies down, per second; 0 or less never settles")
        .operation("grow", &ElasticScale::grow)
        .operation("shrink", &ElasticScale::shrink);
}

} // namespace scenedata
