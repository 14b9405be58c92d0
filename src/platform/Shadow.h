#pragma once
// Draws the node's graphic once more behind it, offset and tinted: a drop shadow.

#include "platform/Component.h"

namespace Platform {

class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, -2}; // reference units, y up
};

} // namespace Platform
