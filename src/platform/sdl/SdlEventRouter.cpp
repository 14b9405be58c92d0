/*
 * Translates SDL events into engine calls, converting positions to reference units on the way.
 * Mouse positions are scaled from window to drawable pixels and finger positions from fractions of
 * the drawable, both using the sizes SetScreen stored last. Handle does not refresh those sizes,
 * so SyncScreen has to run after a resize for later positions to be right. mouseDown_ and fingers_
 * hold the presses in progress and keep moves and releases without a press from reaching the
 * engine.
 */
#include "platform/sdl/SdlEventRouter.h"

#include <algorithm>

#include "platform/core/EngineCore.h"

namespace Platform::Sdl {

namespace {
// Reference units one notch of the mouse wheel scrolls: about half a stage-select row.
constexpr float kWheelUnits = 80;
} // namespace

bool SdlEventRouter::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        engine_.ApplicationPause(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        engine_.ApplicationPause(false);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.SetFocus(false);
        break;
    case SDL_KEYDOWN:
        // Key repeats are skipped, so holding the key sends Back once.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
            engine_.KeyDown(Key::Back);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as mouse events; the finger events below carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            mouseDown_ = true;
            engine_.PointerDown(0, FromWindow(e.button.x, e.button.y));
        } else if (mouseDown_) {
            mouseDown_ = false;
            engine_.PointerUp(0, FromWindow(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement counts only while the left button is held; hovering is not reported.
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
            engine_.PointerMove(0, FromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        // Turned away from the player (y > 0) the wheel shows what lies further up.
        float notches = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // One notch away from the player gives -80 units, one notch towards them 80.
        if (notches != 0)
            engine_.Wheel(FromWindow(e.wheel.mouseX, e.wheel.mouseY), -notches * kWheelUnits);
        break;
    }
    case SDL_FINGERDOWN:
        engine_.PointerDown(FingerPointer(e.tfinger.fingerId),
                            FromNormalized(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        // The lookup comes first because indexing an unknown finger would insert it with id 0, the
        // mouse's pointer.
        if (fingers_.count(e.tfinger.fingerId))
            engine_.PointerMove(fingers_[e.tfinger.fingerId],
                                FromNormalized(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (fingers_.count(e.tfinger.fingerId)) {
            engine_.PointerUp(fingers_[e.tfinger.fingerId],
                              FromNormalized(e.tfinger.x, e.tfinger.y));
            // Erased after PointerUp has used the id, which frees it for the next finger.
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    default:
        break;
    }
    return true;
}

void SdlEventRouter::SyncScreen() {
    // Without a window or renderer the sizes stay at 720 by 1280 until SetScreen is called.
    if (!window_ || !renderer_) return;
    SDL_Point drawable, window;
    SDL_GetRendererOutputSize(renderer_, &drawable.x, &drawable.y);
    SDL_GetWindowSize(window_, &window.x, &window.y);
    SetScreen(drawable, window);
}

void SdlEventRouter::SetScreen(SDL_Point drawable, SDL_Point window) {
    drawable_ = drawable;
    windowSize_ = window;
    engine_.SetScreenPixels({float(drawable_.x), float(drawable_.y)});
}

Vec2 SdlEventRouter::FromWindow(int x, int y) const {
    // With a 720-wide window on a 1440-wide drawable, x = 100 becomes pixel 200. A zero window
    // size falls back to a factor of 1, avoiding a division by zero.
    float sx = windowSize_.x > 0 ? float(drawable_.x) / float(windowSize_.x) : 1;
    float sy = windowSize_.y > 0 ? float(drawable_.y) / float(windowSize_.y) : 1;
    return engine_.PixelsToReference({float(x) * sx, float(y) * sy});
}

Vec2 SdlEventRouter::FromNormalized(float x, float y) const {
    return engine_.PixelsToReference({x * float(drawable_.x), y * float(drawable_.y)});
}

// A finger already down keeps its id. Otherwise ids are tried upwards from 1 until one is unused:
// with 1 and 3 taken, the new finger gets 2.
int SdlEventRouter::FingerPointer(SDL_FingerID finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

} // namespace Platform::Sdl
