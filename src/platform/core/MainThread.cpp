#include "platform/MainThread.h"

#include "platform/core/MainThreadQueue.h"

namespace Platform {

void MainThread::Post(std::function<void()> work) { Core::MainThreadQueue::Post(std::move(work)); }
size_t MainThread::Pending() { return Core::MainThreadQueue::Pending(); }

} // namespace Platform
