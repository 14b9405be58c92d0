#pragma once
// Lays its node over the screen's safe area, so that what is anchored to its edges stays clear
// of a notch or cut-out on every screen shape and after the window is resized. A safe area
// smaller than the screen was designed for (designSize) shrinks the frame's contents evenly
// rather than letting them run into each other or off the screen.

#include "platform/Component.h"
#include "platform/Math.h"

namespace App {

class SafeAreaFrame : public Platform::Behaviour {
public:
    Platform::Vec2 designSize{720, 1280};

    // The frame's scale on the current screen: 1 where the design fits the safe area.
    float Scale() const;
    // Places the node now; the frame also follows the screen every frame.
    void Apply();

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

    static void Reflect();
};

} // namespace App
