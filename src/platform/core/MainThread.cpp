/*
 * Passes work and queries on to the main-thread queue held in the engine's core state.
 */
#include "platform/MainThread.h"

#include "platform/core/CoreState.h"

namespace Platform {

void MainThread::Post(std::function<void()> work) {
    Core::State().mainThread.Post(std::move(work));
}
size_t MainThread::Pending() {
    return Core::State().mainThread.Pending();
}

} // namespace Platform
