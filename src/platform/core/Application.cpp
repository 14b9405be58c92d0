/*
 * Reads and changes the settings kept in Core::App(); a frame rate of zero or less becomes 60, and
 * Quit just raises the flag that IsQuitting reports.
 */
#include "platform/Application.h"

#include "platform/core/CoreState.h"

namespace Platform {

const std::string& Application::Version() { return Core::App().version; }
void Application::SetTargetFrameRate(int fps) { Core::App().targetFrameRate = fps > 0 ? fps : 60; }
int Application::TargetFrameRate() { return Core::App().targetFrameRate; }
void Application::Quit() { Core::App().quitting = true; }
bool Application::IsQuitting() { return Core::App().quitting; }
bool Application::IsHeadless() { return Core::App().headless; }

} // namespace Platform
