#pragma once
// The browser program: the canvas filling the page in portrait at the device's pixel ratio, the
// engine's frame on each animation frame (never blocking), the phone's back key through the
// page's history, focus and visibility as the engine's focus, sound from the first touch, and
// the data folder kept in the browser's persistent storage.

#include <SDL2/SDL.h>

#include <functional>
#include <memory>

#include "platform/core/EngineCore.h"
#include "platform/core/FrontendSettings.h"
#include "platform/core/Services.h"
#include "platform/text/FontLibrary.h"

namespace Platform::Web {

// The desktop frontend's drawing and event routing, which the browser runs unchanged; the entry
// point hands them over so that the two frontends never include each other.
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual bool Prepare(Core::EngineCore& engine) = 0; // true when the frame changed
    virtual void Render() = 0;
};

class EventRouter {
public:
    virtual ~EventRouter() = default;
    virtual void Handle(const SDL_Event& event) = 0;
    virtual void SyncScreen() = 0;
};

struct DesktopParts {
    std::function<std::unique_ptr<FrameDrawer>(SDL_Renderer*, std::shared_ptr<Sdl::FontLibrary>)>
        drawer;
    std::function<std::unique_ptr<EventRouter>(Core::EngineCore&, SDL_Window*, SDL_Renderer*)>
        events;
    std::function<std::unique_ptr<Core::AudioDevice>()> audio;
    std::function<std::unique_ptr<Core::WallClock>()> clock;
};

struct BrowserOptions {
    Core::EngineConfig engine; // resourcesDir and dataDir as the page laid them out
    Core::AdSettings ads;      // the stand-in adverts, as settings.json tunes them
    DesktopParts parts;
    // Builds the first scene once the engine and its services exist; false stops the game
    // (the callback has said why).
    std::function<bool()> start;
};

// Starts the game and returns at once; the browser calls the frame loop from then on.
void RunInBrowser(BrowserOptions options);

} // namespace Platform::Web
