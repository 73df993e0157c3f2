#include "app/window/FocusRing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {

namespace {

float centreX(const render::ScreenRect& r) {
    return r.x + r.width / 2;
}
float centreY(const render::ScreenRect& r) {
    return r.y + r.height / 2;
}

/// Orders targets as a reader would: rows from the top, a row being the targets whose middles
/// lie within half a height of the row's first one, each row from the left.
void sortInReadingOrder(std::vector<FocusTarget>& targets) {
    std::stable_sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) {
        return centreY(a.rect) < centreY(b.rect);
    });
    for (auto row = targets.begin(); row != targets.end();) {
        const float top = centreY(row->rect);
        const float reach = row->rect.height / 2;
        const auto end = std::find_if(row, targets.end(), [&](const FocusTarget& t) {
            return centreY(t.rect) - top > std::max(reach, t.rect.height / 2);
        });
        std::stable_sort(row, end, [](const auto& a, const auto& b) {
            return centreX(a.rect) < centreX(b.rect);
        });
        row = end;
    }
}

} // namespace

void FocusRing::update(std::vector<FocusTarget> targets) {
    sortInReadingOrder(targets);
    targets_ = std::move(targets);
    if (focused() == nullptr) {
        focused_.clear();
    }
}

const FocusTarget* FocusRing::focused() const {
    if (focused_.empty()) {
        return nullptr;
    }
    const auto it = std::find_if(targets_.begin(), targets_.end(),
                                 [this](const FocusTarget& t) { return t.id == focused_; });
    return it != targets_.end() ? &*it : nullptr;
}

void FocusRing::move(FocusMove move) {
    if (targets_.empty()) {
        return;
    }
    const FocusTarget* from = focused();
    if (from == nullptr) {
        focused_ = (move == FocusMove::Previous ? targets_.back() : targets_.front()).id;
        return;
    }
    const auto at = static_cast<std::size_t>(from - targets_.data());
    if (move == FocusMove::Next || move == FocusMove::Previous) {
        const std::size_t n = targets_.size();
        focused_ = targets_[move == FocusMove::Next ? (at + 1) % n : (at + n - 1) % n].id;
        return;
    }
    // The nearest target whose middle lies that way, within about 60 degrees of the move:
    // distance along the move, with the distance across it counting double, so that a target
    // straight ahead wins over a nearer one off to the side.
    const float x = centreX(from->rect), y = centreY(from->rect);
    float best = std::numeric_limits<float>::infinity();
    const FocusTarget* next = nullptr;
    for (const FocusTarget& t : targets_) {
        const float dx = centreX(t.rect) - x, dy = centreY(t.rect) - y;
        float along = 0, across = 0;
        switch (move) {
        case FocusMove::Up:
            along = -dy, across = dx;
            break;
        case FocusMove::Down:
            along = dy, across = dx;
            break;
        case FocusMove::Left:
            along = -dx, across = dy;
            break;
        default:
            along = dx, across = dy;
            break;
        }
        if (&t == from || along <= 0.5f || std::abs(across) > 2 * along) {
            continue;
        }
        const float score = along + 2 * std::abs(across);
        if (score < best) {
            best = score;
            next = &t;
        }
    }
    if (next != nullptr) {
        focused_ = next->id;
    }
}

} // namespace app
