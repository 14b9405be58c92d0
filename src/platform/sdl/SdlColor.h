#pragma once
// Engine colours as SDL's 8-bit channels, rounded the same way by everything the desktop draws.

#include <SDL2/SDL_pixels.h>

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace Platform::Sdl {

inline Uint8 Channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

inline SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

} // namespace Platform::Sdl
