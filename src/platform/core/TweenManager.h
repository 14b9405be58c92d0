#pragma once
// Runs every tween once per frame (called by the frame loop) and keeps them by id.

namespace Platform::Core {

class TweenManager {
public:
    static void Update(float gameDelta, float realDelta);
    static void Clear(); // the engine is shutting down
};

} // namespace Platform::Core
