#pragma once
// Places the active children in a grid of fixed cells, row by row from the top-left (or column
// by column), with padding and spacing; its preferred size fits all the cells.

#include "platform/Component.h"
#include "platform/Text.h"

namespace Platform {

class GridLayout final : public Component {
public:
    enum class Axis { Horizontal, Vertical };        // which way cells fill first
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    Vec2 PreferredSize() const; // for a ContentSizeFitter on the same node
    void Arrange();             // run by the layout pass
};

} // namespace Platform
