#include "platform/sdl/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/core/EngineCore.h"
#include "platform/sdl/SdlRenderer.h"

namespace Platform::Sdl {

namespace {
// A hidden window with a software renderer, rebuilt when the screen size changes. It lives
// until the process ends: SDL tears windows down itself at exit.
struct Offscreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> scene;
    int width = 0, height = 0;
    std::shared_ptr<FontLibrary> fonts;

    void Close() {
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }

    bool Open(int w, int h) {
        auto wanted = FontLibrary::ForResources();
        if (window && w == width && h == height && wanted == fonts) return true;
        Close();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (Application::IsHeadless()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        }
        window = SDL_CreateWindow("Findlet", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer) return false;
        width = w;
        height = h;
        fonts = wanted;
        scene = std::make_unique<SdlRenderer>(renderer, fonts);
        return true;
    }
};

// The PNG file of a surface, in memory. An uncompressed PNG is the pixels plus a filter byte a
// row and a small overhead per block, so the buffer below always holds the encoder's output.
bool EncodePng(SDL_Surface* surface, std::string& png) {
    size_t raw = size_t(surface->w) * size_t(surface->h) * 4;
    std::string buffer(raw + raw / 50 + size_t(surface->h) + 65536, '\0');
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    if (!out) return false;
    bool ok = IMG_SavePNG_RW(surface, out, 0) == 0;
    Sint64 size = SDL_RWtell(out);
    SDL_RWclose(out);
    if (!ok || size <= 0) return false;
    buffer.resize(size_t(size));
    png = std::move(buffer);
    return true;
}

Offscreen& Context() {
    static Offscreen* offscreen = new Offscreen;
    return *offscreen;
}
} // namespace

bool SaveScreenshot(const std::string& pngPath) {
    auto* engine = Core::EngineCore::Get();
    if (!engine) {
        Log::Error("Screenshot before the engine started: " + pngPath);
        return false;
    }
    Vec2 pixels = engine->screenPixels();
    int w = int(std::lround(pixels.x)), h = int(std::lround(pixels.y));
    Offscreen& offscreen = Context();
    if (!offscreen.Open(w, h)) {
        Log::Error(std::string("Cannot set up the offscreen renderer: ") + SDL_GetError());
        offscreen.Close();
        return false;
    }
    engine->LayoutNow(); // what changed since the last frame shows as it will be drawn
    offscreen.scene->Draw(*engine);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(offscreen.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           shot->pixels, shot->pitch) == 0;
    std::string png;
    if (ok) ok = EncodePng(shot, png);
    if (shot) SDL_FreeSurface(shot);
    if (!ok) {
        Log::Error("Cannot encode the screenshot " + pngPath + ": " + SDL_GetError());
        return false;
    }
    // Written like every other file, so a reader never sees half a picture.
    return FileSystem::WriteFileAtomic(pngPath, png);
}

} // namespace Platform::Sdl
