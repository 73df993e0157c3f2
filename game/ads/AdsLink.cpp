/*
 * Looks up the log and the ads SDK once, at connection, and keeps plain pointers that later calls
 * use without touching the component.
 */
#include "game/ads/AdsLink.hpp"

#include "platform/engine/Engine.hpp"

#include <cassert>

namespace game {

AdsLink::AdsLink(const engine::Component& component)
    : log_(&component.engine().log()), sdk_(component.engine().findService<ads::AdsSdk>()),
      owner_(component.describe()) {
    // Logged only here; callers test sdk() and skip their request silently.
    if (sdk_ == nullptr) {
        log_->error(owner_ + ": the ads SDK is not installed; no ad requests are sent");
    }
}

engine::Log& AdsLink::log() const {
    assert(log_ != nullptr && "ads component used before its creation");
    return *log_;
}

} // namespace game
