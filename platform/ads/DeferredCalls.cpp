#include "platform/ads/DeferredCalls.hpp"

#include "platform/engine/Time.hpp"

#include <vector>

namespace ads {

DeferredCalls::Id DeferredCalls::add(double dueTime, Call call) {
    const Id id = nextId_++;
    calls_.emplace(Key{dueTime, id}, std::move(call));
    return id;
}

void DeferredCalls::cancel(Id id) {
    std::erase_if(calls_, [id](const auto& entry) { return entry.first.second == id; });
}

void DeferredCalls::runDue(double now) {
    // Fix the due calls first: calls added by the ones that run wait for the next run.
    std::vector<Key> due;
    for (auto it = calls_.begin(); it != calls_.end() && it->first.first <= engine::reachedBy(now);
         ++it) {
        due.push_back(it->first);
    }
    for (const Key& key : due) {
        auto node = calls_.extract(key);
        if (!node.empty()) {
            node.mapped()(key.first);
        }
    }
}

} // namespace ads
