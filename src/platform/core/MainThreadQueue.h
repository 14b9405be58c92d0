#pragma once
// The queue behind MainThread::Post: worker threads push, the frame loop drains once per frame.

#include <functional>

namespace Platform::Core {

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    static size_t Pending();
    // Runs what was queued before the call; work posted while draining waits for the next frame.
    static void Drain();
    static void Clear();
};

} // namespace Platform::Core
