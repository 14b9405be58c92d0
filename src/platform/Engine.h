#pragma once
// What game code may ask of the engine itself: the scene root, the canvas and the layout pass.

#include <functional>

#include "platform/Math.h"
#include "platform/Node.h"

namespace Platform {

class Engine {
public:
    static Node* Root();       // the canvas: fills the screen
    static Vec2 CanvasSize();  // reference units (720 wide or 1280 high, by aspect)
    static Rect SafeArea();    // canvas space, y up
    static void ForceLayout(); // resolve anchors, grids and fitters now
    // Pointers that are down now, for components that track several fingers.
    static int PointerCount();

    // A holder of game state that outlives scenes (a singleton pointer, a static cache, the
    // loaded player) registers once how to forget it; the engine runs every such hook before
    // a new engine starts and after one is destroyed, so no engine sees the last one's game.
    // Returns true, so that a holder can register from a namespace-scope initialiser.
    static bool RegisterReset(std::function<void()> reset);
};

} // namespace Platform
