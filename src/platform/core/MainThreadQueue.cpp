/*
 * Collects work under a mutex and runs it in posting order, one batch per drain.
 */
#include "platform/core/MainThreadQueue.h"

#include <exception>

#include "platform/Log.h"

namespace Platform::Core {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap. Work runs after it is released, so it can call Post
        // without deadlocking on this non-recursive mutex, and what it posts lands in the emptied
        // queue_.
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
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
    std::lock_guard lock(mutex_);
    queue_.clear();
}

} // namespace Platform::Core
