/*
 * Lays a node's children out in a grid of equal cells. PreferredSize measures the space the grid
 * would like and changes nothing, while Arrange places the children by the node's current rect.
 * Both count through LaidOutChildren, so inactive and destroyed children take no cell, and the
 * order of the rest decides their places.
 */
#include "platform/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Node.h"

namespace Platform {

namespace {
// Rounds up for a >= 0 and b > 0: 7 over 3 gives 3, and 0 over 3 gives 0.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// How many cells of size cell with gaps of spacing fit in length (at least one).
int CellsThatFit(float length, float cell, float spacing) {
    // n cells have n - 1 gaps, hence the added spacing: length 320, cell 100 and spacing 10 give
    // 330 / 110 = 3. The 0.001 keeps rounding from losing an exact fit.
    float pitch = cell + spacing;
    return pitch > 0 ? std::max(1, int(std::floor((length + spacing + 0.001f) / pitch))) : 1;
}

std::vector<Node*> LaidOutChildren(const Node& node) {
    std::vector<Node*> out;
    for (auto& c : node.children())
        if (c->activeSelf() && !c->IsDestroyed()) out.push_back(c.get());
    return out;
}
} // namespace

Vec2 GridLayout::PreferredSize() const {
    int n = node() ? int(LaidOutChildren(*node()).size()) : 0;
    int cols, rows;
    switch (constraint) {
    case Constraint::FixedColumnCount:
        cols = std::max(1, constraintCount);
        rows = CeilDiv(n, cols);
        break;
    case Constraint::FixedRowCount:
        rows = std::max(1, constraintCount);
        cols = CeilDiv(n, rows);
        break;
    default: {
        // Unconstrained: about square, and as many rows as the current width needs.
        cols = std::max(1, int(std::ceil(std::sqrt(double(n)))));
        float inner = (node() ? node()->rect().w : 0) - paddingLeft - paddingRight;
        rows = CeilDiv(n, CellsThatFit(inner, cellSize.x, spacing.x));
    }
    }
    auto span = [](int count, float cell, float gap) {
        // Zero cells must give 0 rather than minus one gap.
        return count > 0 ? count * cell + (count - 1) * gap : 0.0f;
    };
    return {paddingLeft + paddingRight + span(cols, cellSize.x, spacing.x),
            paddingTop + paddingBottom + span(rows, cellSize.y, spacing.y)};
}

void GridLayout::Arrange() {
    if (!node() || !enabled()) return;
    auto children = LaidOutChildren(*node());
    int n = int(children.size());
    if (n == 0) return;

    const Rect& r = node()->rect();
    Vec2 inner{r.w - paddingLeft - paddingRight, r.h - paddingTop - paddingBottom};
    int cols = CellsThatFit(inner.x, cellSize.x, spacing.x);
    int rows = CellsThatFit(inner.y, cellSize.y, spacing.y);
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = CeilDiv(n, cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = CeilDiv(n, rows);
    }
    bool rowFirst = startAxis == Axis::Horizontal;
    int perLine = rowFirst ? cols : rows;
    int lines = CeilDiv(n, perLine);
    // Two children in a three-column row use 2 columns, so alignment goes by the cells really
    // filled.
    int usedCols = rowFirst ? std::min(cols, n) : lines;
    int usedRows = rowFirst ? lines : std::min(rows, n);

    Vec2 used{usedCols * cellSize.x + (usedCols - 1) * spacing.x,
              usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    Vec2 align = AnchorFraction(childAlignment);
    // The free space is shared out by fraction: 0 keeps the block at the left padding and 1 pushes
    // it to the far side.
    float left = paddingLeft + (inner.x - used.x) * align.x;
    float top = paddingTop + (inner.y - used.y) * align.y;

    for (int i = 0; i < n; ++i) {
        int col = rowFirst ? i % perLine : i / perLine;
        int row = rowFirst ? i / perLine : i % perLine;
        Node* c = children[size_t(i)];
        c->anchorMin = c->anchorMax = {0, 1};
        c->sizeDelta = cellSize;
        // Anchored at the parent's top-left corner; y grows upwards, so rows go negative.
        float x = left + col * (cellSize.x + spacing.x);
        float y = top + row * (cellSize.y + spacing.y);
        // The pivot's y counts from the bottom: a 100 by 100 cell at x 0, y 110 with pivot (0.5,
        // 0.5) lands at (50, -160).
        c->anchoredPosition = {x + c->pivot.x * cellSize.x, -(y + (1 - c->pivot.y) * cellSize.y)};
    }
}

} // namespace Platform
