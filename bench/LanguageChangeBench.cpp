// A language change as the language popup's close makes it: the new language and its face,
// the screens' texts refreshed, and one frame drawn on a software target (720 x 1280) with
// every screen and dialog of the first scene shown at once, so every label is laid out and
// rasterised again in the new face. Alternates Korean and English; "labels" counts the labels
// rasterised per change. The same frame drawn without a change is the floor: the difference is
// what the language change costs.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "app/AppCommon.h"
#include "app/LocaleFontAssets.h"
#include "app/PopupLanguage.h"
#include "app/PopupOption.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/core/EngineClasses.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/text/SdlTextMeasurer.h"
#include "shell/GameClasses.h"

using namespace Platform;

namespace {

class EveryScreen {
public:
    EveryScreen() {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(target_);
        auto fonts = Sdl::FontLibrary::ForResources();
        renderer = std::make_unique<Sdl::SdlRenderer>(sdl_, fonts);
        engine->SetTextMeasurer(std::make_unique<Sdl::SdlTextMeasurer>(fonts));
    }
    ~EveryScreen() {
        renderer.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(target_);
    }

    // The first scene with each screen and each dialog of the popup manager shown.
    bool Open() {
        RegisterEngineClasses();
        RegisterGameClasses();
        std::vector<SceneError> errors;
        Node* scene = Scene::Load("scenes/Game", errors);
        if (!scene) return false;
        Frames(5);
        for (auto& child : scene->children()) {
            child->SetActive(true);
            if (child->name() == "PopupManager")
                for (auto& popup : child->children())
                    popup->SetActive(true);
        }
        Frames(60); // past the dialogs' show animations
        renderer->Draw(*engine);
        return true;
    }

    void ChangeLanguage(App::ELanguage language) {
        App::AppCommon::SetLanguage(language);
        App::LocaleFontAssets::Refresh();
        if (App::AppCommon::instance) App::AppCommon::instance->RefreshText();
        for (auto* option : Find<MetaGame::PopupOption>())
            option->Refresh();
        for (auto* popup : Find<MetaGame::PopupLanguage>())
            popup->Refresh();
        engine->Frame(1.0 / 60);
        renderer->Draw(*engine);
    }

    template <class T> std::vector<T*> Find() {
        std::vector<T*> found;
        engine->root()->GetComponentsInChildren(found, true);
        return found;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0 / 60);
    }

    BenchEngine engine;
    std::unique_ptr<Sdl::SdlRenderer> renderer;

private:
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

void BM_LanguageChangeRedrawsEveryScreen(benchmark::State& state) {
    EveryScreen screens;
    if (!screens.Open()) {
        state.SkipWithError("the first scene did not load");
        return;
    }
    bool korean = false;
    int64_t before = screens.renderer->textCache().RasterizeCount();
    int64_t changes = 0;
    for (auto _ : state) {
        korean = !korean;
        screens.ChangeLanguage(korean ? App::ELanguage::Ko : App::ELanguage::En);
        ++changes;
    }
    state.counters["labels"] =
        double(screens.renderer->textCache().RasterizeCount() - before) / double(changes);
}
BENCHMARK(BM_LanguageChangeRedrawsEveryScreen)->Unit(benchmark::kMillisecond);

void BM_EveryScreenDrawnWithoutAChange(benchmark::State& state) {
    EveryScreen screens;
    if (!screens.Open()) {
        state.SkipWithError("the first scene did not load");
        return;
    }
    for (auto _ : state) {
        screens.engine->Frame(1.0 / 60);
        screens.renderer->Draw(*screens.engine);
    }
}
BENCHMARK(BM_EveryScreenDrawnWithoutAChange)->Unit(benchmark::kMillisecond);

} // namespace
