#pragma once
// Screenshots of the current frame as PNG files, drawn by the same renderer as the window but
// offscreen (SDL's offscreen video driver in the headless build), so no display is needed.

#include <string>

namespace Platform::Sdl {

// Draws the running engine's scene at its screen size in pixels and writes it to pngPath.
// Sets up the offscreen renderer on first use; false (with an error line) when it cannot.
bool SaveScreenshot(const std::string& pngPath);

} // namespace Platform::Sdl
