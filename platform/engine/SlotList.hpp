#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// A dense list walked in order, in which an item leaves without the list moving under a walk
/// under way: its slot becomes a hole, and the holes are swept once no walk is under way. An item
/// added during a walk waits beside the list and joins it at that sweep, so a walk never meets
/// an item added during it. The engine's every-frame list, the audio playbacks and the events'
/// handlers are such lists.
///
/// T is cheap to move and tests false when it is a hole: a pointer, or a type with an explicit
/// operator bool and a `makeHole()` that makes it test false. A slot number is valid until the next
/// sweep, which tells each item that moved its new slot. The memory is kept from sweep to sweep: a
/// steady list allocates nothing.
template <class T> class SlotList {
public:
    /// Appends `item`, or sets it beside the list during a walk; returns its slot.
    std::size_t add(T item) {
        (walks_ > 0 ? added_ : items_).push_back(std::move(item));
        return items_.size() + added_.size() - 1;
    }

    /// Makes the item in `slot` a hole.
    void remove(std::size_t slot) {
        T& item = at(slot);
        assert(item && "a slot is emptied once");
        if constexpr (std::is_pointer_v<T>) {
            item = nullptr;
        } else {
            item.makeHole(); // what it holds stays until the sweep: it may be running now
        }
        ++holes_;
    }

    /// The item in `slot` (a hole tests false).
    T& at(std::size_t slot) {
        return slot < items_.size() ? items_[slot] : added_[slot - items_.size()];
    }

    /// The slot of the first item for which `match` is true, or npos.
    template <class Match> std::size_t find(Match match) const {
        for (std::size_t slot = 0; slot < items_.size() + added_.size(); ++slot) {
            const T& item = slot < items_.size() ? items_[slot] : added_[slot - items_.size()];
            if (item && match(item)) {
                return slot;
            }
        }
        return npos;
    }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// The number of items, holes left out.
    std::size_t size() const { return items_.size() + added_.size() - holes_; }

    /// Calls `visit(item)` for each item in order, the holes and the items added during the walk
    /// left out; `visit` may add and remove items and walk the list again. The outermost walk
    /// sweeps at its end, telling `moved(item, slot)` the new slot of each item that moved.
    template <class Visit, class Moved> void walk(Visit visit, Moved moved) {
        ++walks_;
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (std::is_pointer_v<T>) {
                // A long list's items are not in the caches: each is fetched well ahead of its
                // visit, as far ahead as memory takes to answer (8 visits were too few at
                // 100,000 components).
                constexpr std::size_t kAhead = 64;
                if (i + kAhead < count) {
                    __builtin_prefetch(items_[i + kAhead]);
                }
            }
            if (items_[i]) {
                visit(items_[i]);
            }
        }
        assert(items_.size() == count && "the walked list changed during the walk");
        --walks_;
        sweep(moved);
    }

    /// Closes the holes and lets the items added during a walk join, keeping the order, when no
    /// walk is under way; `moved(item, slot)` is told the new slot of each item that moved.
    template <class Moved> void sweep(Moved moved) {
        if (walks_ > 0 || (holes_ == 0 && added_.empty())) {
            return;
        }
        std::size_t to = 0;
        const std::size_t count = items_.size();
        for (std::size_t from = 0; from < count; ++from) {
            if (items_[from]) {
                if (to != from) {
                    items_[to] = std::move(items_[from]);
                    moved(items_[to], to);
                }
                ++to;
            }
        }
        items_.resize(to);
        for (T& item : added_) {
            if (item) {
                items_.push_back(std::move(item));
                moved(items_.back(), items_.size() - 1);
            }
        }
        added_.clear();
        holes_ = 0;
    }

    /// Calls `visit(item)` for every item, those waiting beside the list too; for tearing the
    /// list down. `visit` changes nothing of the list.
    template <class Visit> void forEach(Visit visit) const {
        for (const auto* list : {&items_, &added_}) {
            for (const T& item : *list) {
                if (item) {
                    visit(item);
                }
            }
        }
    }

private:
    std::vector<T> items_;
    std::vector<T> added_; // during a walk
    std::size_t holes_ = 0;
    int walks_ = 0;
};

} // namespace engine
