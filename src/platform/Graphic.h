#pragma once
// Base of the drawn components (Image, Text): a colour and whether the graphic takes raycasts.

#include "platform/Component.h"

namespace Platform {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

} // namespace Platform
