#pragma once
// The benchmark engine drawn as the window draws it: the desktop's text measurer and its
// renderer on a software target of the reference size, 720 x 1280. Drawn whole each frame, or,
// as the software window draws, only where the frame changed (the target keeps its pixels).

#include <SDL2/SDL.h>

#include <memory>

#include "BenchEngine.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/text/SdlTextMeasurer.h"

class SoftwareScreen {
public:
    explicit SoftwareScreen(bool onlyChanges = false) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(target_);
        auto fonts = Platform::Sdl::FontLibrary::ForResources();
        renderer = std::make_unique<Platform::Sdl::SdlRenderer>(sdl_, fonts);
        renderer->SetKeepsPixels(onlyChanges);
        engine->SetTextMeasurer(std::make_unique<Platform::Sdl::SdlTextMeasurer>(fonts));
    }
    ~SoftwareScreen() {
        renderer.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(target_);
    }
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;

    void Draw() { renderer->Draw(*engine); }
    int64_t TextsRasterised() { return renderer->textCache().RasterizeCount(); }
    // Pixels the last frame drew again, in screens of 720 x 1280.
    double ScreensRedrawn() const {
        if (renderer->drewAll()) return 1;
        double pixels = 0;
        for (const SDL_Rect& r : renderer->drawnRects())
            pixels += double(r.w) * r.h;
        return pixels / (720.0 * 1280.0);
    }

    BenchEngine engine;
    std::unique_ptr<Platform::Sdl::SdlRenderer> renderer;

private:
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};
