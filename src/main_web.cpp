// Findlet in a browser: the page has laid out the resources, the data folder (loaded from the
// browser's storage) and settings.json beside the page; this joins the web frontend to the
// desktop's renderer, event routing, audio and clock, and starts the first scene.

#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GameModules.h"
#include "platform/Backend.h"
#include "platform/BuildSettings.h"
#include "platform/FileSystem.h"
#include "platform/core/FrontendSettings.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlEventRouter.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWallClock.h"
#include "platform/web/WebApp.h"

namespace {

// Where the page puts what it fetched before the game starts.
constexpr const char* kResources = "/resources";
constexpr const char* kDataFolder = "/data";
constexpr const char* kSettings = "/settings.json";
// libthai finds its word dictionary here; the page's package carries it.
constexpr const char* kThaiDictionaryFolder = "/resources/thai";
// The page carries one CJK collection; bold CJK text is drawn with the regular face.
constexpr const char* kCjkRegular = "/resources/fonts/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "/resources/fonts/NotoSansCJK-Bold.ttc";

class Drawer : public Platform::Web::FrameDrawer {
public:
    Drawer(SDL_Renderer* renderer, std::shared_ptr<Platform::Sdl::FontLibrary> fonts)
        : renderer_(renderer, std::move(fonts)) {}
    bool Prepare(Platform::Core::EngineCore& engine) override { return renderer_.Prepare(engine); }
    void Render() override { renderer_.Render(); }

private:
    Platform::Sdl::SdlRenderer renderer_;
};

class Events : public Platform::Web::EventRouter {
public:
    Events(Platform::Core::EngineCore& engine, SDL_Window* window, SDL_Renderer* renderer)
        : router_(engine, window, renderer) {}
    void Handle(const SDL_Event& event) override { router_.Handle(event); }
    void SyncScreen() override { router_.SyncScreen(); }

private:
    Platform::Sdl::SdlEventRouter router_;
};

// The page's settings.json: the backend and the error webhook, as --settings gives the desktop.
Platform::Core::FrontendSettings LoadSettings() {
    Platform::Core::FrontendSettings settings;
    std::string error;
    if (Platform::FileSystem::Exists(kSettings) &&
        !Platform::Core::FrontendSettings::Load(kSettings, settings, error))
        std::cerr << "findlet: settings.json: " << error << std::endl;
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    setenv("LIBTHAI_DICTDIR", kThaiDictionaryFolder, 1);
    symlink(kCjkRegular, kCjkBold);
    // The page passes the market of its address (?market=global) as the one argument.
    Platform::BuildSettings::SetMarket(argc > 1 ? argv[1] : "");
    auto settings = LoadSettings();
    Platform::BuildSettings::SetErrorWebhook(settings.errorWebhook);
    Platform::Backend::SetSettings(settings.backend);
    RegisterModules();

    Platform::Web::BrowserOptions options;
    options.engine.resourcesDir = kResources;
    options.engine.dataDir = kDataFolder;
    options.engine.seed = uint64_t(emscripten_random() * 4294967296.0);
    options.engine.version = FINDLET_VERSION;
    options.ads = settings.ads;
    options.parts.drawer = [](SDL_Renderer* renderer,
                              std::shared_ptr<Platform::Sdl::FontLibrary> fonts) {
        return std::make_unique<Drawer>(renderer, std::move(fonts));
    };
    options.parts.events = [](Platform::Core::EngineCore& engine, SDL_Window* window,
                              SDL_Renderer* renderer) {
        return std::make_unique<Events>(engine, window, renderer);
    };
    options.parts.audio = [] { return std::make_unique<Platform::Sdl::SdlAudioDevice>(); };
    options.parts.clock = [] { return std::make_unique<Platform::Sdl::SdlWallClock>(); };
    options.start = [] {
        std::vector<std::string> errors;
        if (LoadFirstScene(errors)) return true;
        for (auto& line : errors)
            std::cerr << "findlet: " << line << std::endl;
        return false;
    };
    Platform::Web::RunInBrowser(std::move(options));
    return 0;
}
