#pragma once

#include "platform/engine/SlotList.hpp"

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
            handlers_.add({id, std::move(handler)});
            return Connection(this->weak_from_this(), id);
        }

        void remove(std::uint64_t id) override {
            const std::size_t slot = handlers_.find([id](const Entry& e) { return e.id == id; });
            if (slot != SlotList<Entry>::npos) {
                handlers_.remove(slot); // a hole, swept once no raise walks the list
                handlers_.sweep(kStays);
            }
        }

        std::size_t size() const { return handlers_.size(); }

        void raise(Args... args) {
            handlers_.walk([&](Entry& e) { e.handler(args...); }, kStays);
        }

    private:
        struct Entry {
            std::uint64_t id = 0; // 0: disconnected
            Handler handler;
            explicit operator bool() const { return id != 0; }
            void makeHole() { id = 0; }
        };
        // A handler is found by its id, not by its slot.
        static constexpr auto kStays = [](const Entry&, std::size_t) {};

        SlotList<Entry> handlers_;
        std::uint64_t nextId_ = 1;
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
