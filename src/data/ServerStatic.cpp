#include "data/ServerStatic.h"

#include "platform/Engine.h"

namespace {
// Each engine loads the tables from its own resource folder.
[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset(ServerStatic::Clear);
} // namespace

void ServerStatic::Clear() {
    object_set.clear();
    initialized = false;
    ++generation_;
}
