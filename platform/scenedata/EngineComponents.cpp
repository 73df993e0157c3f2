#include "platform/scenedata/EngineComponents.hpp"

#include "platform/engine/Animator.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/Slider.hpp"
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
    registry.add<MeshRenderer>("MeshRenderer").field("material", &MeshRenderer::material);
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume, &AudioSource::setVolume)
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
        .operation("play", &ParticleSystem::play)
        .operation("stop", &ParticleSystem::stop);
    registry.add<Collider>("Collider")
        .field("shape", &Collider::shape)
        .field("centre", &Collider::centre)
        .field("size", &Collider::size)
        .field("radius", &Collider::radius)
        .field("isTrigger", &Collider::isTrigger);
}

} // namespace scenedata
