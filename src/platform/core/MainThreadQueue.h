#pragma once
// The engine's queue behind MainThread::Post: worker threads push, the frame loop drains once
// per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace Platform::Core {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    size_t Pending();
    // Runs what was queued before the call; work posted while draining waits for the next frame.
    void Drain();
    void Clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

} // namespace Platform::Core
