#pragma once
// Marks a subtree that the renderer draws into a texture of its own and copies from there for
// as long as its drawing stays the same: a list row that only moves costs one copy, not its
// shapes and labels. Its pixels are snapped to whole screen pixels.

#include "platform/Component.h"

namespace Platform {

class RenderCache : public Component {};

} // namespace Platform
