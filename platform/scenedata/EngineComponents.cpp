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
#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/scenedata/ComponentBuilder.hpp"
#include "platform/scenedata/RecordKinds.hpp"
#include "platform/scenedata/TriggerBinding.hpp"

namespace scenedata {

void registerEngineComponents(Registry& registry) {
    using namespace engine;
    registry.add<Button>("Button").event("onClick", &Button::onClick);
    // The range comes before the value, which is clamped to it.
    registry.add<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value, &Slider::setValueWithoutNotify)
        .event("onValueChanged", &Slider::onValueChanged)
        .operation("setValue", &Slider::setValue);
    registry.add<Image>("Image").field("sprite", &Image::sprite).field("colour", &Image::colour);
    registry.add<TriggerBinding>("TriggerBinding");
    registry.add<Layout>("Layout")
        .field("anchor", &Layout::anchor)
        .field("offset", &Layout::offset)
        .field("size", &Layout::size)
        .field("stretch", &Layout::stretch);
    registry.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize, Range{1, 1000})
        .field("colour", &Text::colour);
    registry.add<MeshRenderer>("MeshRenderer")
        .field("material", &MeshRenderer::material)
        .field("shape", &MeshRenderer::shape)
        .field("size", &MeshRenderer::size)
        .field("centre", &MeshRenderer::centre)
        .field("mesh", &MeshRenderer::mesh);
    registry.add<Blinker>("Blinker").field("period", &Blinker::period);
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView, Range{1, 179})
        .field("nearPlane", &Camera::nearPlane, Range{0.001f, 1e6f})
        .field("farPlane", &Camera::farPlane, Range{0.01f, 1e7f})
        .field("background", &Camera::background)
        .field("fogDistance", &Camera::fogDistance, Range{0, 1e6f});
    registry.add<FollowCamera>("FollowCamera")
        .field("targetTag", &FollowCamera::targetTag)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("smoothing", &FollowCamera::smoothing);
    registry.add<Light>("Light")
        .field("colour", &Light::colour)
        .field("intensity", &Light::intensity, Range{0, 100})
        .field("ambient", &Light::ambient)
        .field("groundAmbient", &Light::groundAmbient)
        .field("shadows", &Light::shadows);
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume, &AudioSource::setVolume)
        .field("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .operation("play", &AudioSource::play)
        .operation("stop", &AudioSource::stop);
    registry.add<Animator>("Animator")
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState)
        .field("floatParameters", &Animator::floatParameters)
        .field("boolParameters", &Animator::boolParameters);
    registry.add<ParticleSystem>("ParticleSystem")
        .field("emissionRate", &ParticleSystem::emissionRate,
               Range{0, ParticleSystem::kMaxEmissionRate})
        .field("lifetime", &ParticleSystem::lifetime, Range{0, ParticleSystem::kMaxSeconds})
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration, Range{0, ParticleSystem::kMaxSeconds})
        .field("colour", &ParticleSystem::colour)
        .field("size", &ParticleSystem::size, Range{0, 1000})
        .field("speed", &ParticleSystem::speed, Range{-1000, 1000})
        .operation("play", &ParticleSystem::play)
        .operation("stop", &ParticleSystem::stop);
    registry.add<Collider>("Collider")
        .field("shape", &Collider::shape)
        .field("centre", &Collider::centre)
        .field("size", &Collider::size)
        .field("radius", &Collider::radius)
        .field("isTrigger", &Collider::isTrigger)
        .field("contactLayers", &Collider::contactLayers);
    using engine::Rigidbody;
    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("linearDamping", &Rigidbody::linearDamping)
        .field("angularDamping", &Rigidbody::angularDamping)
        .field("friction", &Rigidbody::friction)
        .field("restitution", &Rigidbody::restitution)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("startAsleep", &Rigidbody::startAsleep)
        .field("centreOfMass", &Rigidbody::centreOfMass)
        .field("collidesWith", &Rigidbody::collidesWith)
        .operation("wakeUp", &Rigidbody::wakeUp)
        .operation("sleep", &Rigidbody::sleep);
    registry.add<engine::GroundPlane>("GroundPlane");
}

} // namespace scenedata
