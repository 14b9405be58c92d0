#pragma once
// The scenario script's commands and prints for the desktop services: `net online|offline`,
// `print requests` and `print events`.

namespace Platform::Services {

void RegisterServiceCommands();

} // namespace Platform::Services
