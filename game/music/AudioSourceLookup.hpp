#pragma once

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

/// The audio source on `object`, or a new one added there when it carries none (with the
/// source's defaults: no clip, not looping, not muted, volume 1). The music players take
/// their player this way on their first frame.
inline engine::AudioSource& findOrAddAudioSource(engine::GameObject& object) {
    if (auto* source = object.getComponent<engine::AudioSource>()) {
        return *source;
    }
    return object.addComponent<engine::AudioSource>();
}

} // namespace game
