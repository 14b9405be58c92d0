#pragma once
// The headless wall clock: local time as the script sets it (`clock`), moved on by exactly the
// frames the driver runs, so a scenario can replay any day and hour.

#include <cstdint>

#include "platform/core/Services.h"

namespace Platform::Headless {

class VirtualClock : public Core::WallClock {
public:
    static constexpr int kFramesPerSecond = 60;

    // Starts at the host's local time (honouring TZ) until a script sets it.
    VirtualClock();
    void Set(DateTime now);
    void AdvanceFrame() { ++frames_; }
    DateTime Now() override;

private:
    DateTime base_;
    int64_t frames_ = 0; // frames since base_; counted whole so that 60 frames are one second
};

} // namespace Platform::Headless
