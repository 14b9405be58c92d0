#include "platform/sdl/SdlApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/core/InputRouter.h"
#include "platform/core/NotificationStore.h"
#include "platform/core/WindowLog.h"
#include "platform/sdl/DesktopNotifier.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlDeviceServices.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWallClock.h"
#include "platform/sdl/SessionRecorder.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/ServiceCommands.h"
#include "platform/text/SdlTextMeasurer.h"

namespace Platform::Sdl {

namespace {
// A stall (a dragged window, a debugger) must not fast-forward the game by seconds at once.
constexpr double kMaxFrameSeconds = 0.25;
constexpr float kWindowShareOfDisplay = 0.9f;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool software = false; // SDL's software renderer into the window surface
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// Portrait 9:16, as tall as most of the usable display allows.
SDL_Point InitialWindowSize() {
    SDL_Rect usable{0, 0, 720, 1280};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = int(float(usable.h) * kWindowShareOfDisplay);
    int w = h * 9 / 16;
    if (w > int(float(usable.w) * kWindowShareOfDisplay)) {
        w = int(float(usable.w) * kWindowShareOfDisplay);
        h = w * 16 / 9;
    }
    return {std::max(w, 180), std::max(h, 320)};
}

std::string DefaultDataFolder() {
    char* pref = SDL_GetPrefPath("Findlet", "Findlet");
    if (!pref) return "findlet-data";
    std::string path = pref;
    SDL_free(pref);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool OpenWindow(Window& w, const std::string& title, Core::RendererChoice choice) {
    SDL_Point size = InitialWindowSize();
    w.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) return false;
    SDL_SetWindowMinimumSize(w.window, 180, 320);
    WindowRenderer chosen = CreateWindowRenderer(w.window, choice);
    w.renderer = chosen.renderer;
    w.software = chosen.software;
    Log::Info("[Window] renderer: " + chosen.reason);
    return w.renderer != nullptr;
}

void InstallServices(Core::EngineCore& engine, const std::shared_ptr<FontLibrary>& fonts,
                     const std::optional<Core::FrontendSettings>& device) {
    engine.SetWallClock(std::make_unique<SdlWallClock>());
    engine.SetTextMeasurer(std::make_unique<SdlTextMeasurer>(fonts));
    engine.SetAudioDevice(std::make_unique<SdlAudioDevice>());
    Services::AdSimulator::Install(device ? device->ads : Core::AdSettings{});
    Services::InstallAnalytics(Backend::Settings());
    Core::NotificationStore::SetPresenter(std::make_unique<DesktopNotifier>());
    if (!device) {
        engine.SetDeviceServices(std::make_unique<SdlDeviceServices>());
        return;
    }
    engine.SetDeviceServices(std::make_unique<SdlDeviceServices>(device->locale, device->network));
    float scale = engine.canvasScale();
    engine.SetSafeAreaInsets(device->safeTop / scale, device->safeBottom / scale);
}

// Events after which the window's pixels may be stale or gone, though the scene is the same.
bool NeedsRepaint(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}

// SDL's software renderer draws straight into the window surface, so a frame that redrew only
// some rectangles shows only those; a GPU presents its whole back buffer.
void Present(const Window& w, const SdlRenderer& renderer) {
    const auto& rects = renderer.drawnRects();
    if (!w.software || renderer.drewAll()) {
        SDL_RenderPresent(w.renderer);
        return;
    }
    SDL_RenderFlush(w.renderer);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(w.window, rects.data(), int(rects.size()));
}

// Engine frames run at the target rate whatever the screen does, so routines, tweens and timers
// keep their time; a frame is drawn and presented only when it differs from the one on screen.
// Between frames the loop sleeps until the next is due, handling events as they arrive: an idle
// screen costs next to nothing, which on a phone is battery.
void RunFrames(Core::EngineCore& engine, Window& w, SdlRenderer& renderer) {
    SdlEventRouter router(engine, w.window, w.renderer);
    const double frequency = double(SDL_GetPerformanceFrequency());
    auto counter = [] { return SDL_GetPerformanceCounter(); };
    Uint64 last = counter(), due = last;
    bool repaint = true, open = true;
    auto handle = [&](const SDL_Event& event) {
        repaint = repaint || NeedsRepaint(event);
        open = router.Handle(event);
    };
    while (open && !Application::IsQuitting()) {
        SDL_Event event;
        while (open && SDL_PollEvent(&event))
            handle(event);
        if (!open) break;
        router.SyncScreen();
        Uint64 now = counter();
        engine.Frame(std::min(double(now - last) / frequency, kMaxFrameSeconds));
        last = now;
        if (renderer.Prepare(engine) || repaint) {
            if (repaint) renderer.Invalidate();
            renderer.Render();
            Present(w, renderer);
            repaint = false;
        }
        // Vsync may have paced the loop already; otherwise wait for the frame's due time. A
        // loop that fell more than a frame behind starts afresh rather than rushing to catch up.
        Uint64 period = Uint64(frequency / std::max(1, Application::TargetFrameRate()));
        due += period;
        now = counter();
        if (now > due + period) due = now;
        while (open && now < due) {
            // Rounded up: waking a little late is harmless, spinning through the last
            // millisecond is not.
            int ms = int(std::ceil(double(due - now) * 1000 / frequency));
            if (SDL_WaitEventTimeout(&event, ms)) handle(event);
            now = counter();
        }
    }
}

int RunInWindow(const DesktopOptions& options) {
    // A recording that cannot be written is known before the window opens.
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.recordFile.empty()) {
        recorder = std::make_unique<SessionRecorder>();
        std::string error;
        if (!recorder->Open(options.recordFile, error)) {
            Log::Error(error);
            return 2;
        }
    }
    Window w;
    if (!OpenWindow(w, options.title, options.renderer)) {
        Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        return 1;
    }
    Core::EngineConfig config = options.engine;
    config.headless = false;
    if (config.dataDir.empty()) config.dataDir = DefaultDataFolder();
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(w.renderer, &pw, &ph);
    config.screenPixels = {float(pw), float(ph)};
    auto& engine = Core::EngineCore::Create(config);
    auto fonts = FontLibrary::ForResources();
    InstallServices(engine, fonts, options.device);
    int status = 0;
    {
        SdlRenderer renderer(w.renderer, fonts);
        renderer.SetKeepsPixels(w.software);
        if (SDL_Surface* surface = w.software ? SDL_GetWindowSurface(w.window) : nullptr)
            renderer.SetTargetFormat(surface->format->format);
        if (options.start && !options.start()) {
            status = 2;
        } else {
            if (recorder) {
                recorder->Begin(config.seed);
                engine.input().SetObserver(
                    [&recorder](const Core::InputEvent& e) { recorder->Record(e); });
            }
            RunFrames(engine, w, renderer);
            if (recorder) recorder->End();
            engine.ApplicationQuit();
        }
    }
    Core::EngineCore::Destroy();
    return status;
}
} // namespace

int RunDesktop(const DesktopOptions& options) {
    // Whoever runs the window from a terminal sees what went wrong, start-up failures included.
    int console = Core::WindowLog::Install(std::cerr);
    // Android hands its back button to the app only when asked; it arrives as AC_BACK.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    int status = 1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start SDL: ") + SDL_GetError());
    } else {
        status = RunInWindow(options);
        SDL_Quit();
    }
    Log::RemoveHandler(console);
    return status;
}

} // namespace Platform::Sdl
