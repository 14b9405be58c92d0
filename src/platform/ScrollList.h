#pragma once
// A vertical list view that recycles its rows: only the rows in view (plus one) exist, cloned
// from a template child, and each is filled by the per-row update when it shows an item.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace Platform {

class ScrollList : public Behaviour {
public:
    std::string rowTemplate = "Row"; // name of the child cloned for rows (kept inactive)
    float rowHeight = 100;
    float spacing = 0;
    std::function<void(Node* row, int index)> onUpdateRow;

    void SetItemCount(int count); // refreshes every visible row
    int itemCount() const { return count_; }
    void Refresh();           // calls the row update again for every visible row
    void ScrollTo(int index); // puts item index at the top
    float scrollOffset() const { return offset_; }
    void SetScrollOffset(float offset);
    Node* RowForItem(int index) const; // the row showing item index, or null
    int createdRowCount() const { return int(rows_.size()); }

    bool ReceivesPointer() const override { return true; }
    bool ReceivesDrag() const override { return true; }
    bool ReceivesScroll() const override { return true; }
    void OnScroll(float amount) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Awake() override;
    void Update() override;

private:
    void Place();
    float MaxOffset() const;
    Node* template_ = nullptr;
    Node* content_ = nullptr;
    std::vector<Node*> rows_;
    std::vector<int> rowItem_; // item shown by each row, -1 for none
    int count_ = 0;
    float offset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    int64_t lastDragFrame_ = 0; // a finger that rests before lifting leaves no fling
};

} // namespace Platform
