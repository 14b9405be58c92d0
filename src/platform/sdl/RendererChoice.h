#pragma once
// Picks the SDL renderer of the window. A real GPU draws fastest; where the only OpenGL is a
// software rasteriser (Mesa's llvmpipe, softpipe or swrast, as under a virtual display), SDL's
// own software renderer is many times faster than drawing through it, so that one is taken.
// The command line and the settings file can fix either.

#include <string>
#include <string_view>

#include "platform/core/FrontendSettings.h"

struct SDL_Renderer;
struct SDL_Window;

namespace Platform::Sdl {

struct WindowRenderer {
    SDL_Renderer* renderer = nullptr; // null when none could be made
    bool software = false;            // SDL's software renderer, drawing into the window surface
    std::string reason;               // why this one, for the log
};

WindowRenderer CreateWindowRenderer(SDL_Window* window, Core::RendererChoice choice);

// Whether an OpenGL GL_RENDERER text names a rasteriser that runs on the processor.
bool IsSoftwareRasteriser(std::string_view glRenderer);

} // namespace Platform::Sdl
