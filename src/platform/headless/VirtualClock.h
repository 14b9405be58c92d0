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
    DateTime NowAfter(int64_t frames) const; // what Now will say after that many more frames
    // The latest time that `clock` accepts, 9999-12-31 23:59:59; frames that would carry the
    // clock past it are refused, as no time stamp could write the year after.
    static DateTime Latest();

private:
    DateTime base_;
    int64_t frames_ = 0; // frames since base_; counted whole so that 60 frames are one second
};

} // namespace Platform::Headless
