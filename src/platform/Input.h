#pragma once
// Keys the game reads each frame. Pointers reach components through Behaviour's pointer hooks;
// Engine::PointerCount tells how many are down.

namespace Platform {

enum class Key { Back };

class Input {
public:
    static bool GetKeyDown(Key key); // went down during this frame
};

} // namespace Platform
