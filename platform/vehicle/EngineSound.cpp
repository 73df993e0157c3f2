/*
 * Turns a car's speed into the pitch and volume of an audio source once a frame, by reading two
 * curves of points with linear interpolation.
 */
#include "platform/vehicle/EngineSound.hpp"

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {

float EngineSound::valueAt(std::span<const engine::Vector2> curve, float x) {
    if (curve.empty()) {
        return 1;
    }
    if (x <= curve.front().x) {
        return curve.front().y;
    }
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const engine::Vector2 a = curve[i - 1];
        const engine::Vector2 b = curve[i];
        if (x < b.x) {
            // With points (0, 1) and (1, 2.5), x = 0.5 gives 1 + 1.5 * 0.5 = 1.75.
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
    }
    return curve.back().y;
}

void EngineSound::everyFrame() {
    auto* source = gameObject().getComponent<engine::AudioSource>();
    if (source == nullptr) {
        return;
    }
    if (enginePart && enginePart->isDead()) {
        source->stop(); // also when something plays it again
        return;
    }
    float fraction = 0;
    // The check on maxSpeed keeps the division below from dividing by zero; abs lets a reversing
    // car rev too.
    if (car && car->maxSpeed > 0) {
        fraction = std::clamp(std::abs(car->speed()) / car->maxSpeed, 0.0f, 1.0f);
    }
    source->setPitch(valueAt(pitchBySpeed, fraction));
    source->setVolume(valueAt(volumeBySpeed, fraction));
}

} // namespace vehicle
