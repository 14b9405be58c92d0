#include "platform/core/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <vector>

#include "platform/Log.h"

namespace Platform::Core {

namespace {
std::mutex mutex;
std::vector<std::function<void()>> queue;
} // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(mutex);
    return queue.size();
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(queue);
    }
    for (auto& work : batch) {
        // One failing completion must not drop the others queued behind it.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        } catch (...) {
            Log::Exception("unknown exception in queued work");
        }
    }
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex);
    queue.clear();
}

} // namespace Platform::Core
