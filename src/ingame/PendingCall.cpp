/*
 * Writes the given name to the info log and returns.
 */
#include "ingame/PendingCall.h"

#include <string>

#include "platform/Log.h"

namespace InGame {

void PendingCall(std::string_view call) {
    Platform::Log::Info("[InGame] not available yet: " + std::string(call));
}

} // namespace InGame
