#pragma once
// Alpha and interaction for a whole subtree: alpha multiplies down the hierarchy; a group that
// is not interactable or does not block raycasts takes its subtree out of pointer routing.

#include "platform/Component.h"

namespace Platform {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace Platform
