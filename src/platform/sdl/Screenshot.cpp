#include "platform/sdl/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <memory>

#include "platform/Application.h"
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
    bool ok = shot &&
              SDL_RenderReadPixels(offscreen.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, pngPath.c_str()) == 0;
    if (!ok) Log::Error("Cannot write the screenshot " + pngPath + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

} // namespace Platform::Sdl
