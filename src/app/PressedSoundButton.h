#pragma once
// A standard button that clicks audibly the moment it is pressed, before its ordinary
// pressed handling.

#include "platform/Button.h"

namespace App {

class PressedSoundButton : public Platform::Button {
public:
    void OnPointerDown(const Platform::PointerEvent& e) override;

    static void Reflect();
};

} // namespace App
