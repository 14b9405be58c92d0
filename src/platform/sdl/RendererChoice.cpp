#include "platform/sdl/RendererChoice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace Platform::Sdl {

namespace {
constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

// The rasteriser behind the renderer's current OpenGL context; empty for other back ends.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).find("opengl") == std::string_view::npos)
        return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// On a Linux desktop a GPU that OpenGL can use has a render node; without one, the only OpenGL
// is a software rasteriser, and loading it only to find that out costs tens of milliseconds
// and megabytes. Elsewhere (Android, the browser, other systems) the renderer is asked.
bool NoGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
#else
    return false;
#endif
}

SDL_Renderer* CreateSoftware(SDL_Window* window) {
    // The window surface is then plain memory shown by the windowing system, not a texture of
    // a hardware renderer (SDL's default), which would load OpenGL after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
} // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array<std::string_view, 3> kNames{"llvmpipe", "softpipe", "swrast"};
    return std::any_of(kNames.begin(), kNames.end(), [&](std::string_view name) {
        return lower.find(name) != std::string::npos;
    });
}

WindowRenderer CreateWindowRenderer(SDL_Window* window, Core::RendererChoice choice) {
    using Core::RendererChoice;
    if (choice == RendererChoice::Software)
        return {CreateSoftware(window), true, "software, as asked"};
    if (choice == RendererChoice::Automatic && NoGpuDevice())
        return {CreateSoftware(window), true, "software: no GPU device"};
    SDL_Renderer* gpu =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!gpu) return {CreateSoftware(window), true, "software: no GPU renderer"};
    if (choice == RendererChoice::Gpu) return {gpu, false, "GPU, as asked"};
    std::string rasteriser = GlRendererName(gpu);
    if (!IsSoftwareRasteriser(rasteriser)) return {gpu, false, "GPU"};
    SDL_DestroyRenderer(gpu);
    return {CreateSoftware(window), true, "software: OpenGL is " + rasteriser};
}

} // namespace Platform::Sdl
