#pragma once
// The engine's three clocks: game time (scaled; routines, tweens, delayed calls), real time
// since start-up (unscaled) and the local wall clock. The frontend advances them each frame.

#include <cstdint>

#include "platform/DateTime.h"

namespace Platform {

class Time {
public:
    static float time();                 // game time, seconds
    static double timeAsDouble();        // the same, unrounded, for schedulers
    static float deltaTime();            // game time of this frame
    static float unscaledDeltaTime();    // real time of this frame
    static float realtimeSinceStartup(); // real time, seconds
    static double realtimeAsDouble();
    static float timeSinceLevelLoad();   // game time since the first scene loaded
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static DateTime Now(); // local wall clock
};

} // namespace Platform
