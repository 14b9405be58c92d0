#include "platform/web/WebApp.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/core/NotificationStore.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/ServiceCommands.h"
#include "platform/text/SdlTextMeasurer.h"
#include "platform/web/BrowserBridge.h"
#include "platform/web/BrowserDevice.h"
#include "platform/web/BrowserStorage.h"

namespace Platform::Web {

namespace {

// A tab in the background gets no animation frames; coming back must not fast-forward the
// game by the time it was away.
constexpr double kMaxFrameSeconds = 0.25;

struct Browser {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Core::EngineCore* engine = nullptr;
    std::unique_ptr<FrameDrawer> drawer;
    std::unique_ptr<EventRouter> events;
    double lastMs = 0;
    Vec2 safeAreaFor{-1, -1}; // the screen size the safe area was read for
    bool repaint = true;
};

Browser* current = nullptr;

// The page's insets (a notch, the home indicator) in reference units, read again whenever the
// canvas changes size, as a turned phone moves them.
void SyncSafeArea(Browser& b) {
    Vec2 screen = b.engine->screenPixels();
    if (screen.x == b.safeAreaFor.x && screen.y == b.safeAreaFor.y) return;
    b.safeAreaFor = screen;
    float top = 0, bottom = 0;
    findlet_browser_safe_area(&top, &bottom);
    float scale = b.engine->canvasScale();
    b.engine->SetSafeAreaInsets(top / scale, bottom / scale);
    b.repaint = true;
}

void Frame(void* arg) {
    auto& b = *static_cast<Browser*>(arg);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_EXPOSED))
            b.repaint = true;
        b.events->Handle(event);
    }
    b.events->SyncScreen();
    SyncSafeArea(b);
    double now = emscripten_get_now();
    b.engine->Frame(std::min((now - b.lastMs) / 1000.0, kMaxFrameSeconds));
    b.lastMs = now;
    // The canvas keeps its last picture, so an unchanged frame is neither drawn nor presented.
    if (b.drawer->Prepare(*b.engine) || b.repaint) {
        b.drawer->Render();
        SDL_RenderPresent(b.renderer);
        b.repaint = false;
    }
    if (Application::IsQuitting()) {
        b.engine->ApplicationQuit();
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onQuit) Module.onQuit();
        });
    }
}

bool OpenCanvas(Browser& b) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    int width = std::max(1, int(cssWidth)), height = std::max(1, int(cssHeight));
    // Resizable: SDL then keeps the canvas's pixels at its page size times the pixel ratio.
    b.window = SDL_CreateWindow("Findlet", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b.window) return false;
    b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_ACCELERATED);
    if (!b.renderer) b.renderer = SDL_CreateRenderer(b.window, -1, SDL_RENDERER_SOFTWARE);
    return b.renderer != nullptr;
}

void InstallServices(Core::EngineCore& engine, const BrowserOptions& options,
                     const std::shared_ptr<Sdl::FontLibrary>& fonts) {
    engine.SetWallClock(options.parts.clock());
    engine.SetTextMeasurer(std::make_unique<Sdl::SdlTextMeasurer>(fonts));
    engine.SetAudioDevice(options.parts.audio());
    engine.SetDeviceServices(std::make_unique<BrowserDevice>());
    Services::AdSimulator::Install(options.ads);
    Services::InstallAnalytics(Backend::Settings());
    Core::NotificationStore::SetPresenter(std::make_unique<BrowserNotifier>());
}

} // namespace

void RunInBrowser(BrowserOptions options) {
    Log::AddHandler([](LogType type, const std::string& text, const std::string&) {
        if (type != LogType::Log)
            emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "findlet: %s: %s", LogTypeName(type),
                           text.c_str());
    });
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start SDL: ") + SDL_GetError());
        return;
    }
    auto* b = new Browser; // lives as long as the page
    if (!OpenCanvas(*b)) {
        Log::Error(std::string("Cannot open the canvas: ") + SDL_GetError());
        return;
    }
    Core::EngineConfig config = options.engine;
    config.headless = false;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(b->renderer, &pw, &ph);
    config.screenPixels = {float(pw), float(ph)};
    BrowserStorage::Open(config.dataDir);
    b->engine = &Core::EngineCore::Create(config);
    auto fonts = Sdl::FontLibrary::ForResources();
    InstallServices(*b->engine, options, fonts);
    b->drawer = options.parts.drawer(b->renderer, fonts);
    b->events = options.parts.events(*b->engine, b->window, b->renderer);
    if (options.start && !options.start()) return;
    b->lastMs = emscripten_get_now();
    current = b;
    emscripten_set_main_loop_arg(Frame, b, 0, false);
}

} // namespace Platform::Web

// The page's history entry was popped (the phone's back button): the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void findlet_back() {
    if (Platform::Web::current) Platform::Web::current->engine->KeyDown(Platform::Key::Back);
}

// The page went to the background or came back, as a phone's app does.
extern "C" EMSCRIPTEN_KEEPALIVE void findlet_visibility(int hidden) {
    if (Platform::Web::current) Platform::Web::current->engine->ApplicationPause(hidden != 0);
}
