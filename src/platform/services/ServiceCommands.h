#pragma once
// The desktop services' part in start-up: the analytics uploader behind Platform::Analytics, and
// the scenario script's `net online|offline`, `print requests` and `print events`.

#include "platform/Backend.h"

namespace Platform::Services {

void InstallAnalytics(const BackendSettings& settings);
void RegisterServiceCommands();

} // namespace Platform::Services
