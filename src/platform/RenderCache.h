#pragma once
// Marks a subtree that the renderer draws into a texture of its own and copies from there for
// as long as its drawing stays the same: a list row that only moves costs one copy, not its
// shapes and labels. Its pixels are snapped to whole screen pixels.

#include "platform/Component.h"

namespace Platform {

class RenderCache : public Component {
public:
    // What the subtree is drawn on in its texture. An opaque colour (the panel the rows lie on)
    // makes the texture opaque, which a software renderer copies several times faster than one
    // it must blend; transparent (the default) keeps the subtree's own edges.
    Color background{0, 0, 0, 0};
};

} // namespace Platform
