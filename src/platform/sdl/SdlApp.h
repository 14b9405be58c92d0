#pragma once
// The desktop program: a resizable portrait window, the SDL services installed in the engine,
// input mapped to pointers and keys, and the frame loop at the target frame rate.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/EngineCore.h"
#include "platform/core/FrontendSettings.h"

namespace Platform::Sdl {

struct DesktopOptions {
    // resourcesDir, seed and version as the command line gave them; an empty dataDir means
    // the platform's per-user folder. screenPixels and headless are set from the window.
    Core::EngineConfig engine;
    // The device to pretend to be (--settings): its language, safe area and network; the
    // window keeps its own size. Empty: the real device.
    std::optional<Core::FrontendSettings> device;
    std::string title = "Findlet";
    // --renderer, else the settings file's "renderer": the window's SDL renderer.
    Core::RendererChoice renderer = Core::RendererChoice::Automatic;
    // Non-empty: the session is written to this file as a scenario script (--record).
    std::string recordFile;
    // Builds the first scene once the engine and its services exist; false ends the run with
    // exit status 2 (the callback has said why).
    std::function<bool()> start;
};

// Runs until the window closes or the game quits; returns the process exit status.
int RunDesktop(const DesktopOptions& options);

} // namespace Platform::Sdl
