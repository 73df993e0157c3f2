#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// What a connection needs of the list it was made in, whatever the handlers' arguments.
class HandlerList {
public:
    virtual ~HandlerList() = default;
    virtual void remove(std::uint64_t id) = 0;
};
} // namespace detail

/// The link between an event and one of its handlers. The handler stays connected as long as
/// the connection lives: destroying the connection, or `disconnect`, removes it. A connection
/// may outlive its event; it then does nothing. Movable, not copyable.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::HandlerList> list, std::uint64_t id)
        : list_(std::move(list)), id_(id) {}
    ~Connection() { disconnect(); }
    Connection(Connection&& other) noexcept
        : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Removes the handler; it is not called again, even later in a raise under way.
    void disconnect() {
        if (id_ != 0) {
            if (const auto list = list_.lock()) {
                list->remove(id_);
            }
            id_ = 0;
            list_.reset();
        }
    }
    /// True until `disconnect`, even when the event itself has gone.
    bool connected() const { return id_ != 0; }

private:
    std::weak_ptr<detail::HandlerList> list_;
    std::uint64_t id_ = 0;
};

/// A list of handlers raised together, in the order they were connected. A handler connected
/// while the event is raised is first called by the next raise; one disconnected while it is
/// raised is not called any more. A handler may raise the event again.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Connects `handler` for as long as the returned connection lives. A component that
    /// listens to another object's event keeps the connection through `Component::listen`.
    Connection connect(Handler handler) { return list().connect(std::move(handler)); }

    /// The number of connected handlers.
    std::size_t size() const { return list_ ? list_->size() : 0; }

    void raise(Args... args) const {
        if (list_) {
            // Holds the list: a handler may drop the last connection or the event's owner.
            const std::shared_ptr<List> list = list_;
            list->raise(args...);
        }
    }

private:
    class List final : public detail::HandlerList, public std::enable_shared_from_this<List> {
    public:
        Connection connect(Handler handler) {
            const std::uint64_t id = nextId_++;
            // During a raise the walked list does not grow: new handlers wait beside it.
            (depth_ > 0 ? added_ : handlers_).push_back({id, std::move(handler)});
            return Connection(this->weak_from_this(), id);
        }

        void remove(std::uint64_t id) override {
            for (auto* entries : {&handlers_, &added_}) {
                for (auto& entry : *entries) {
                    if (entry.id == id) {
                        entry.id = 0; // a hole, swept once no raise walks the list
                        ++holes_;
                        sweep();
                        return;
                    }
                }
            }
        }

        std::size_t size() const { return handlers_.size() + added_.size() - holes_; }

        void raise(Args... args) {
            ++depth_;
            const std::size_t count = handlers_.size();
            for (std::size_t i = 0; i < count; ++i) {
                if (handlers_[i].id != 0) {
                    handlers_[i].handler(args...);
                }
            }
            assert(handlers_.size() == count && "the walked list changed during the walk");
            --depth_;
            sweep();
        }

    private:
        struct Entry {
            std::uint64_t id; // 0: disconnected
            Handler handler;
        };
        void sweep() {
            if (depth_ > 0) {
                return;
            }
            if (holes_ > 0) {
                std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
                std::erase_if(added_, [](const Entry& e) { return e.id == 0; });
                holes_ = 0;
            }
            if (!added_.empty()) {
                std::move(added_.begin(), added_.end(), std::back_inserter(handlers_));
                added_.clear();
            }
        }

        std::vector<Entry> handlers_;
        std::vector<Entry> added_;
        std::size_t holes_ = 0;
        std::uint64_t nextId_ = 1;
        int depth_ = 0;
    };

    List& list() {
        if (!list_) {
            list_ = std::make_shared<List>();
        }
        return *list_;
    }

    std::shared_ptr<List> list_; // made by the first connection
};

} // namespace engine
