#pragma once
// The local wall clock of the desktop build: the operating system's time in its time zone.

#include "platform/core/Services.h"

namespace Platform::Sdl {

class SdlWallClock : public Core::WallClock {
public:
    DateTime Now() override;
};

} // namespace Platform::Sdl
