#pragma once
// What game code may ask of the engine itself: the scene root, the canvas and the layout pass.

#include "platform/Math.h"
#include "platform/Node.h"

namespace Platform {

class Engine {
public:
    static Node* Root();         // the canvas: fills the screen
    static Vec2 CanvasSize();    // reference units (720 wide or 1280 high, by aspect)
    static Rect SafeArea();      // canvas space, y up
    static void ForceLayout();   // resolve anchors, grids and fitters now
    // Pointers that are down now, for components that track several fingers.
    static int PointerCount();
};

} // namespace Platform
