#pragma once
// Sizes its node to the preferred size of the node's Text or GridLayout, per axis.

#include "platform/Component.h"

namespace Platform {

class ContentSizeFitter final : public Component {
public:
    enum class Fit { Unconstrained, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

    void Fit(); // run by the layout pass, before the node's children are placed
};

} // namespace Platform
