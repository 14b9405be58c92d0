#pragma once
// Turns the window's SDL events into the engine's input events (mouse as pointer 0, fingers as
// pointers 1 and up, escape and the phone's back key as Back, focus) and lifecycle calls.

#include <SDL2/SDL.h>

#include <map>

#include "platform/Math.h"

namespace Platform::Core {
class EngineCore;
}

namespace Platform::Sdl {

class SdlEventRouter {
public:
    // window and renderer give the sizes for SyncScreen; either may be null (tests).
    SdlEventRouter(Core::EngineCore& engine, SDL_Window* window, SDL_Renderer* renderer)
        : engine_(engine), window_(window), renderer_(renderer) {}

    // False once the window or the system asks the program to end.
    bool Handle(const SDL_Event& e);

    // Keeps the engine's screen size equal to the drawable size (high-DPI aware).
    void SyncScreen();
    // The sizes in pixels that SyncScreen reads: the drawable and the window's, which differ
    // on high-DPI screens (mouse positions come in window pixels).
    void SetScreen(SDL_Point drawable, SDL_Point window);

private:
    Vec2 FromWindow(int x, int y) const;
    Vec2 FromNormalized(float x, float y) const;
    // Fingers get the lowest free pointer id from 1; the mouse is pointer 0.
    int FingerPointer(SDL_FingerID finger);

    Core::EngineCore& engine_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Point drawable_{720, 1280}, windowSize_{720, 1280};
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

} // namespace Platform::Sdl
