#include "platform/ContentSizeFitter.h"

#include "platform/GridLayout.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/core/TextMetrics.h"

namespace Platform {

void ContentSizeFitter::Fit() {
    Node* n = node();
    bool fitWidth = horizontalFit == Fit::PreferredSize;
    bool fitHeight = verticalFit == Fit::PreferredSize;
    if (!n || !enabled() || (!fitWidth && !fitHeight)) return;

    // The layout pass runs top-down, so the parent's rectangle is already this frame's.
    Rect parent = n->parent() ? n->parent()->rect() : Rect{};
    Vec2 anchorSpan{parent.w * (n->anchorMax.x - n->anchorMin.x),
                    parent.h * (n->anchorMax.y - n->anchorMin.y)};

    Vec2 preferred;
    if (auto* grid = n->GetComponent<GridLayout>()) {
        preferred = grid->PreferredSize();
    } else if (auto* text = n->GetComponent<Text>()) {
        Vec2 unwrapped = Core::MeasureText(*text, 0);
        // The height is the one at the width the node is about to have.
        float width = fitWidth ? unwrapped.x : anchorSpan.x + n->sizeDelta.x;
        preferred = {unwrapped.x, fitWidth ? unwrapped.y : Core::MeasureText(*text, width).y};
    } else {
        return;
    }
    if (fitWidth) n->sizeDelta.x = preferred.x - anchorSpan.x;
    if (fitHeight) n->sizeDelta.y = preferred.y - anchorSpan.y;
}

} // namespace Platform
