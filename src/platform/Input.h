#pragma once
// Keys the game reads each frame. Pointers reach components through Behaviour's pointer hooks.

namespace Platform {

enum class Key { Back };

class Input {
public:
    static bool GetKeyDown(Key key); // went down during this frame
    static int activePointerCount();
};

} // namespace Platform
