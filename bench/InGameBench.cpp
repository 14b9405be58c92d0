// A steady frame of a 12 x 12 stage in mid-play on the real in-game screen (header, board,
// bars of six found words, balloons, the idle mascot, the mission timer running): the engine's
// frame and the software renderer's draw, 720 x 1280, against the floor of an empty scene's
// draw. Steady frames must rasterise no text.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchEngine.h"
#include "ingame/LevelViewer.h"
#include "platform/Scene.h"
#include "platform/core/EngineClasses.h"
#include "platform/core/EngineCore.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/text/SdlTextMeasurer.h"
#include "puzzle/CharacterGrid.h"
#include "puzzle/GameManager.h"
#include "puzzle/WordPlacement.h"
#include "shell/GameClasses.h"

using namespace Platform;

namespace {

class Stage {
public:
    Stage() {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(target_);
        auto fonts = Sdl::FontLibrary::ForResources();
        renderer = std::make_unique<Sdl::SdlRenderer>(sdl_, fonts);
        engine->SetTextMeasurer(std::make_unique<Sdl::SdlTextMeasurer>(fonts));
    }
    ~Stage() {
        renderer.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(target_);
    }

    // The first scene, the level viewer on a generated 12 x 12 level, and half of its words
    // found, with every effect of finding them played out.
    bool OpenMidPlay() {
        RegisterEngineClasses();
        RegisterGameClasses();
        std::vector<SceneError> errors;
        if (!Scene::Load("scenes/Game", errors)) return false;
        Frames(5);
        if (!InGame::LevelViewer::Open("text/level_en/level_12x12_7", 12)) return false;
        Frames(2);
        auto* manager = Vellum::WordSearch::GameManager::Instance();
        if (!manager || !manager->ActiveBoard) return false;
        std::vector<std::u16string> words = manager->ActiveBoard->words;
        for (size_t i = 0; i < words.size() / 2; ++i) {
            manager->characterGrid->SetWordFound(words[i]);
            manager->OnWordSelected(Vellum::WordSearch::WordPlacement::WithoutSpaces(words[i]));
        }
        Frames(180);
        return true;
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

void BM_Frame12x12MidPlay(benchmark::State& state) {
    Stage stage;
    if (!stage.OpenMidPlay()) {
        state.SkipWithError("the in-game screen did not open on the level");
        return;
    }
    stage.renderer->Draw(*stage.engine); // the first draw rasterises every label
    int64_t before = stage.renderer->textCache().RasterizeCount();
    for (auto _ : state) {
        stage.engine->Frame(1.0 / 60);
        stage.renderer->Draw(*stage.engine);
    }
    int64_t extra = stage.renderer->textCache().RasterizeCount() - before;
    state.counters["rasterised_in_steady_frames"] = double(extra);
    if (extra != 0) state.SkipWithError("steady frames rasterised text");
}
BENCHMARK(BM_Frame12x12MidPlay)->Unit(benchmark::kMicrosecond);

void BM_Frame12x12MidPlayEngineOnly(benchmark::State& state) {
    Stage stage;
    if (!stage.OpenMidPlay()) {
        state.SkipWithError("the in-game screen did not open on the level");
        return;
    }
    for (auto _ : state)
        stage.engine->Frame(1.0 / 60);
}
BENCHMARK(BM_Frame12x12MidPlayEngineOnly)->Unit(benchmark::kMicrosecond);

} // namespace
