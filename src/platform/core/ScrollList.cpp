#include "platform/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace Platform {

namespace {
// Fraction of the fling speed left after one second, and the speed below which it stops.
constexpr float kDeceleration = 0.135f;
constexpr float kStopSpeed = 1;
} // namespace

void ScrollList::Awake() {
    Place();
    if (!template_)
        Log::Error("[ScrollList] " + node()->Path() + ": no row template named " + rowTemplate);
}

void ScrollList::SetItemCount(int count) {
    count_ = std::max(0, count);
    offset_ = std::clamp(offset_, 0.0f, MaxOffset());
    Refresh();
}

void ScrollList::Refresh() {
    std::fill(rowItem_.begin(), rowItem_.end(), -1);
    Place();
}

void ScrollList::ScrollTo(int index) {
    SetScrollOffset(float(index) * (rowHeight + spacing));
}

void ScrollList::SetScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, MaxOffset());
    velocity_ = 0;
    Place();
}

Node* ScrollList::RowForItem(int index) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rowItem_[i] == index && index >= 0) return rows_[i];
    return nullptr;
}

float ScrollList::MaxOffset() const {
    float viewport = node() ? node()->rect().h : 0;
    return std::max(0.0f, float(count_) * (rowHeight + spacing) - spacing - viewport);
}

// Item i is always shown by row i mod (row count): when the list scrolls by a row, only the row
// that leaves the view is filled again, with the item that enters it.
void ScrollList::Place() {
    if (!node()) return;
    if (!template_) {
        template_ = node()->Find(rowTemplate);
        if (!template_) return;
        content_ = template_->parent();
        template_->SetActive(false);
    }
    float pitch = rowHeight + spacing;
    if (pitch <= 0) return;
    float viewport = node()->rect().h;
    size_t needed = size_t(std::min(count_, int(std::ceil(std::max(0.0f, viewport) / pitch)) + 1));
    if (rows_.size() < needed) {
        while (rows_.size() < needed) {
            auto clone = Scene::Clone(*template_);
            if (!clone) break;
            clone->SetActive(false);
            rows_.push_back(content_->AddChild(std::move(clone)));
            rowItem_.push_back(-1);
        }
        // The ring changed size: every row takes a new item.
        std::fill(rowItem_.begin(), rowItem_.end(), -1);
    }
    int n = int(rows_.size());
    if (n == 0) return;
    int first = std::max(0, int(std::floor(offset_ / pitch)));
    for (int item = first; item < first + n; ++item) {
        size_t slot = size_t(item % n);
        Node* row = rows_[slot];
        if (item >= count_) {
            row->SetActive(false);
            rowItem_[slot] = -1;
            continue;
        }
        row->anchorMin.y = row->anchorMax.y = 1;
        row->pivot.y = 1;
        float top = float(item) * pitch - offset_; // below the list's top edge
        row->anchoredPosition.y = -top;
        // The spare row of the ring may lie wholly outside the view: it neither draws over
        // what surrounds the list nor takes taps there.
        row->SetActive(top < viewport && top + rowHeight > 0);
        if (rowItem_[slot] != item) {
            rowItem_[slot] = item;
            if (onUpdateRow) onUpdateRow(row, item);
        }
    }
}

void ScrollList::OnScroll(float amount) {
    if (dragging_) return; // the finger holds the list
    SetScrollOffset(offset_ + amount);
}

void ScrollList::OnPointerDown(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollList::OnDrag(const PointerEvent& e) {
    if (!dragging_) return;
    // Pointer y grows downwards: a finger moving up shows later items.
    float before = offset_;
    offset_ = std::clamp(offset_ - e.delta.y, 0.0f, MaxOffset());
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        float speed = (offset_ - before) / dt;
        bool continuing = Time::frameCount() - lastDragFrame_ <= 1;
        velocity_ = continuing ? (velocity_ + speed) * 0.5f : speed;
    }
    lastDragFrame_ = Time::frameCount();
    Place();
}

void ScrollList::OnPointerUp(const PointerEvent&) {
    dragging_ = false;
    if (Time::frameCount() - lastDragFrame_ > 1) velocity_ = 0;
}

void ScrollList::Update() {
    if (!dragging_ && velocity_ != 0) {
        float dt = Time::unscaledDeltaTime();
        float target = offset_ + velocity_ * dt;
        offset_ = std::clamp(target, 0.0f, MaxOffset());
        velocity_ *= std::pow(kDeceleration, dt);
        if (offset_ != target || std::abs(velocity_) < kStopSpeed) velocity_ = 0;
    }
    // Also picks up a viewport that the layout pass has resized.
    Place();
}

} // namespace Platform
