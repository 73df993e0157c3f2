/*
 * Tells the registry which engine components there are and what can be set or called on them.
 * add<T>() registers a type under a quoted name and starts a chain: field() ties a name to a
 * member, sometimes with a Range or a setter, event() and operation() do the same for events and
 * methods, and means() describes the entry just before it. No content is read and no component is
 * created here; one call fills the table.
 */
#include "platform/scenedata/EngineComponents.hpp"

#include "platform/engine/Animator.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Blinker.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/FollowCamera.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Layout.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/physics/GroundPlane.hpp"
#include "platform/engine/physics/Ragdoll.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/scenedata/ComponentBuilder.hpp"
#include "platform/scenedata/EngineFieldKinds.hpp"
#include "platform/scenedata/TriggerBinding.hpp"

namespace scenedata {

// The quoted names are what the registry gets, apart from the C++ names: renaming a member leaves
// them as they were, while changing a string changes the name the registry knows. A new field goes
// in together with its means(), never between another field and its text.
void registerEngineComponents(Registry& registry) {
    using namespace engine;
    registry.add<Button>("Button")
        .event("onClick", &Button::onClick)
        .means("what a click on the button does");
    // The range comes before the value, which is clamped to it.
    registry.add<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .means("the value at the left end")
        .field("maxValue", &Slider::maxValue)
        .means("the value at the right end")
        .field("value", &Slider::value, &Slider::setValueWithoutNotify)
        .means("the value it starts at")
        .event("onValueChanged", &Slider::onValueChanged)
        .means("what a move of the slider does; passes the new value")
        .operation("setValue", &Slider::setValue);
    // The ring depends on two of these fields together, colour and markMaterial, so changing the
    // tint alone can switch it on or off.
    registry.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .means("the picture it shows")
        .field("colour", &Image::colour)
        .means("the tint the picture is multiplied by")
        .field("caption", &Image::caption)
        .means("shows the sprite's name along the picture's bottom edge")
        .field("markMaterial", &Image::markMaterial)
        .means("rings the picture while its colour is this material's colour");
    // Registered by name alone, with no field, event or operation in this entry.
    registry.add<TriggerBinding>("TriggerBinding");
    // Since y runs down, a centre anchor with offset (100, -50) puts the widget's centre 100 to
    // the right of its parent's centre and 50 above it. With stretch on, the parent's rectangle is
    // used instead.
    registry.add<Layout>("Layout")
        .field("anchor", &Layout::anchor)
        .means("the point of the widget that sits on the same point of its parent (or the screen)")
        .field("offset", &Layout::offset)
        .means("how far the widget is moved from its anchor, in pixels of a 1280 x 720 screen (x "
               "right, y down)")
        .field("size", &Layout::size)
        .means("the widget's width and height, in pixels of a 1280 x 720 screen")
        .field("stretch", &Layout::stretch)
        .means("fills the parent's rectangle instead");
    // The height uses the same 1280 x 720 screen as Layout, so a fontSize of 72 is a tenth of the
    // screen's height.
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .means("the words shown")
        .field("fontSize", &Text::fontSize, Range{1, 1000})
        .means("the letters' height, in pixels of a 1280 x 720 screen")
        .field("colour", &Text::colour)
        .means("the letters' colour");
    // A mesh takes precedence over the shape. Sizes are full, not half: a box 1 high with its
    // centre at y 0.5 reaches from 0 to 1 above the object.
    registry.add<MeshRenderer>("MeshRenderer")
        .field("material", &MeshRenderer::material)
        .means("the shared material that colours the shape")
        .field("shape", &MeshRenderer::shape)
        .means("what is drawn: box, cylinder, sphere, plane or wheel")
        .field("size", &MeshRenderer::size)
        .means("the shape's full size along each of the object's axes")
        .field("centre", &MeshRenderer::centre)
        .means("the shape's centre, relative to the object")
        .field("mesh", &MeshRenderer::mesh)
        .means("the mesh asset drawn instead of the shape; none draws the shape");
    // No Range is given, as 0 and negative periods have a meaning of their own. A period of 2
    // covers both the on and the off part.
    registry.add<Blinker>("Blinker")
        .field("period", &Blinker::period)
        .means("seconds of game time for one on-and-off of its children; 0 or less keeps them on");
    // Each Range limits one field, and the two plane ranges overlap: nearPlane 5 and farPlane 1
    // both fit theirs. below() adds the rule between them, near less than far, with the words that
    // explain it. The field of view stops short of 0 and 180 degrees, where a perspective
    // projection breaks down. A portraitLift of 0.25 in a picture 1600 pixels high shows the point
    // 400 pixels above the middle.
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView, Range{1, 179})
        .means("vertical angle of view, in degrees")
        .field("nearPlane", &Camera::nearPlane, Range{0.001f, 1e6f})
        .means("the nearest distance drawn, in metres")
        .field("farPlane", &Camera::farPlane, Range{0.01f, 1e7f})
        .means("the farthest distance drawn, in metres")
        .field("background", &Camera::background)
        .means("the colour behind everything drawn")
        .field("fogDistance", &Camera::fogDistance, Range{0, 1e6f})
        .means("the distance, in metres, at which haze toward the background hides half of a "
               "surface; 0 for clear air")
        .field("portraitLift", &Camera::portraitLift, Range{-0.5f, 0.5f})
        .means("in a picture taller than wide, how far above its middle the point straight ahead "
               "shows, as a fraction of the picture's height")
        .below<float>("nearPlane", "farPlane", "so the camera has no depth to draw");
    // crashDeceleration is a rate, not a drop in speed: losing 5 metres per second within 0.1
    // seconds is 50, while the same loss over a whole second is 5. No field has a Range here, and
    // a smoothing of 0 or less is a setting in its own right.
    registry.add<FollowCamera>("FollowCamera")
        .field("targetTag", &FollowCamera::targetTag)
        .means("the tag of the object it follows")
        .field("distance", &FollowCamera::distance)
        .means("how far behind the target it stays, in metres")
        .field("height", &FollowCamera::height)
        .means("how high above the target it stays, in metres")
        .field("lookHeight", &FollowCamera::lookHeight)
        .means("how high above the target's feet it looks, in metres")
        .field("smoothing", &FollowCamera::smoothing)
        .means("how fast it catches up with its place, per second; 0 or less jumps there")
        .field("shake", &FollowCamera::shake)
        .means("how far it shakes at a crash, in metres")
        .field("shakeSeconds", &FollowCamera::shakeSeconds)
        .means("how long a crash's shake lasts, in seconds of game time")
        .field("crashDeceleration", &FollowCamera::crashDeceleration)
        .means("the drop in the target's speed, in metres per second per second, that counts as a "
               "crash")
        .field("reverseGain", &FollowCamera::reverseGain)
        .means("the backward speed, in metres per second, the target must gain under its own "
               "drive before the camera swings round to look back")
        .field("closest", &FollowCamera::closest)
        .means("the nearest it comes to the target behind something in the way before it rises "
               "over the target instead, in metres");
    // Only intensity has a Range, which leaves out negative light. The two ambient colours are
    // told apart by which way a surface faces, not by where it is.
    registry.add<Light>("Light")
        .field("colour", &Light::colour)
        .means("the colour of the directional light")
        .field("intensity", &Light::intensity, Range{0, 100})
        .means("how strong the light is")
        .field("ambient", &Light::ambient)
        .means("the light from the sky on every surface facing up")
        .field("groundAmbient", &Light::groundAmbient)
        .means("the light thrown back by the ground on every surface facing down")
        .field("shadows", &Light::shadows)
        .means("objects cast shadows in this light");
    // volume and pitch come with a setter, so a value set through the registry goes by way of
    // setVolume or setPitch. No Range is given for either here, which leaves any limit to those
    // setters. A muted source keeps its place moving through the clip, unlike a stopped one.
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .means("the clip it plays")
        .field("mute", &AudioSource::mute)
        .means("silences the source without stopping it")
        .field("loop", &AudioSource::loop)
        .means("starts the clip over each time it ends")
        .field("playOnAwake", &AudioSource::playOnAwake)
        .means("plays the clip by itself each time the object becomes active")
        .field("volume", &AudioSource::volume, &AudioSource::setVolume)
        .means("loudness, 0 to 1")
        .field("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .means("playback rate of the clip, 1 for as recorded")
        .operation("play", &AudioSource::play)
        .operation("stop", &AudioSource::stop);
    // The fields refer to one another and need to be edited together: defaultState picks one of
    // the states, a state's speed parameter is one of floatParameters, and a transition tests one
    // of boolParameters. This entry adds no rule between them, as Camera does with below().
    registry.add<Animator>("Animator")
        .field("states", &Animator::states)
        .means("the animation states, each with its length in seconds, speed, speed parameter and "
               "whether it loops")
        .field("transitions", &Animator::transitions)
        .means("switches between states, each taken when a bool parameter has a given value")
        .field("defaultState", &Animator::defaultState)
        .means("the state the animator starts in each time it is enabled")
        .field("floatParameters", &Animator::floatParameters)
        .means("the float parameters and their starting values (a state's speed parameter is one)")
        .field("boolParameters", &Animator::boolParameters)
        .means("the bool parameters and their starting values (transitions test them)");
    // The upper limits of the rate and the times come from ParticleSystem itself, so they are kept
    // in one place. Rate and lifetime together set how many particles are alive: 20 per second
    // living 3 seconds settle at about 60. A negative speed is within its Range and sends
    // particles down.
    registry.add<ParticleSystem>("ParticleSystem")
        .field("emissionRate", &ParticleSystem::emissionRate,
               Range{0, ParticleSystem::kMaxEmissionRate})
        .means("particles born per second while it emits")
        .field("lifetime", &ParticleSystem::lifetime, Range{0, ParticleSystem::kMaxSeconds})
        .means("seconds each particle lives")
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .means("starts emitting each time the object becomes active")
        .field("looping", &ParticleSystem::looping)
        .means("emits until stopped, instead of for duration seconds")
        .field("duration", &ParticleSystem::duration, Range{0, ParticleSystem::kMaxSeconds})
        .means("seconds of emission after a start, when not looping")
        .field("colour", &ParticleSystem::colour)
        .means("the particles' colour")
        .field("size", &ParticleSystem::size, Range{0, 1000})
        .means("a particle's size at birth, in metres (it grows to twice that)")
        .field("speed", &ParticleSystem::speed, Range{-1000, 1000})
        .means("how fast particles rise, in metres per second")
        .operation("play", &ParticleSystem::play)
        .operation("stop", &ParticleSystem::stop);
    // Which fields count depends on the others: size is for a box, radius for a sphere,
    // contactLayers for a trigger. A sphere of radius 0.5 is as wide as a box of size 1.
    registry.add<Collider>("Collider")
        .field("shape", &Collider::shape)
        .means("box or sphere")
        .field("centre", &Collider::centre)
        .means("the shape's centre, relative to the object")
        .field("size", &Collider::size)
        .means("a box's full size along each of the object's axes")
        .field("radius", &Collider::radius)
        .means("a sphere's radius")
        .field("isTrigger", &Collider::isTrigger)
        .means("a volume that reports what enters, stays in and leaves it, instead of a solid")
        .field("contactLayers", &Collider::contactLayers)
        .means("the layers whose colliders a trigger reports");
    using engine::Rigidbody;
    // The layers a body collides with are set here, in collidesWith, apart from the contactLayers
    // of a trigger. A centreOfMass of none differs from a zero one, which is the object's own
    // origin.
    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .means("the body's mass, in kg")
        .field("linearDamping", &Rigidbody::linearDamping)
        .means("the share of its speed lost per second, 0 to 1")
        .field("angularDamping", &Rigidbody::angularDamping)
        .means("the share of its spin lost per second, 0 to 1")
        .field("friction", &Rigidbody::friction)
        .means("how much it grips what it slides on")
        .field("restitution", &Rigidbody::restitution)
        .means("bounciness, 0 to 1")
        .field("isKinematic", &Rigidbody::isKinematic)
        .means("moved by its object, not by forces; it pushes others but nothing pushes it")
        .field("startAsleep", &Rigidbody::startAsleep)
        .means("starts at rest and costs nothing until something wakes it (a hit, an impulse)")
        .field("centreOfMass", &Rigidbody::centreOfMass)
        .means("the centre of mass relative to the object; none for the centre of its colliders")
        .field("collidesWith", &Rigidbody::collidesWith)
        .means("the layers whose colliders it collides with")
        .operation("wakeUp", &Rigidbody::wakeUp)
        .operation("sleep", &Rigidbody::sleep);
    registry.add<engine::GroundPlane>("GroundPlane");
    // sleepAfter counts from the moment the figure is switched on, not from when it stops moving;
    // its Range ends at 3600 seconds, one hour.
    registry.add<engine::Ragdoll>("Ragdoll")
        .field("mass", &engine::Ragdoll::mass, Range{1, 1000})
        .means("the figure's mass, in kg")
        .field("sleepAfter", &engine::Ragdoll::sleepAfter, Range{0, 3600})
        .means("seconds after it is switched on when the figure is put to rest");
}

} // namespace scenedata
