#pragma once
// The desktop services' part in start-up: the analytics uploader behind Platform::Analytics, and
// the scenario script's `net online|offline`, `print requests` and `print events`.

#include "platform/Backend.h"

namespace Platform::Services {

void InstallAnalytics(const BackendSettings& settings);
void RegisterServiceCommands();
// Headless runs: every request answers on the frame after it was sent, so that a scenario
// replays the same way on a fast or a slow machine.
void AnswerRequestsInLockstep();

} // namespace Platform::Services
