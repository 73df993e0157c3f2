#pragma once

#include <functional>
#include <vector>

namespace engine {

/// A list of handlers raised together. Handlers added or removed while the event is raised
/// take effect from the next raise.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; the returned id removes it again.
    int add(Handler handler) {
        const int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }

    void raise(Args... args) const {
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers) {
            handler(args...);
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

} // namespace engine
