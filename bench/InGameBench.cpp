// A steady frame of a 12 x 12 stage in mid-play on the real in-game screen (header, board,
// bars of six found words, balloons, the idle mascot, the mission timer running): the engine's
// frame and the software renderer's draw, 720 x 1280, against the floor of an empty scene's
// draw, and its draw calls. Steady frames must rasterise no text.
#include <benchmark/benchmark.h>

#include <vector>

#include "SoftwareScreen.h"
#include "ingame/LevelViewer.h"
#include "puzzle/CharacterGrid.h"
#include "puzzle/GameManager.h"
#include "puzzle/WordPlacement.h"

using namespace Platform;

namespace {

// The first scene, the level viewer on a generated 12 x 12 level, and half of its words found,
// with every effect of finding them played out.
bool OpenMidPlay(SoftwareScreen& screen) {
    if (!screen.engine.LoadGame()) return false;
    screen.engine.Frames(5);
    if (!InGame::LevelViewer::Open("text/level_en/level_12x12_7", 12)) return false;
    screen.engine.Frames(2);
    auto* manager = Vellum::WordSearch::GameManager::Instance();
    if (!manager || !manager->ActiveBoard) return false;
    std::vector<std::u16string> words = manager->ActiveBoard->words;
    for (size_t i = 0; i < words.size() / 2; ++i) {
        manager->characterGrid->SetWordFound(words[i]);
        manager->OnWordSelected(Vellum::WordSearch::WordPlacement::WithoutSpaces(words[i]));
    }
    screen.engine.Frames(180);
    return true;
}

void BM_Frame12x12MidPlay(benchmark::State& state) {
    SoftwareScreen stage;
    if (!OpenMidPlay(stage)) {
        state.SkipWithError("the in-game screen did not open on the level");
        return;
    }
    stage.Draw(); // the first draw rasterises every label
    int64_t before = stage.TextsRasterised();
    double calls = 0;
    for (auto _ : state) {
        stage.engine.Frames(1);
        stage.Draw();
        calls += double(stage.renderer->drawCalls());
    }
    int64_t extra = stage.TextsRasterised() - before;
    state.counters["rasterised_in_steady_frames"] = double(extra);
    state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    if (extra != 0) state.SkipWithError("steady frames rasterised text");
}
BENCHMARK(BM_Frame12x12MidPlay)->Unit(benchmark::kMicrosecond);

void BM_Frame12x12MidPlayEngineOnly(benchmark::State& state) {
    SoftwareScreen stage;
    if (!OpenMidPlay(stage)) {
        state.SkipWithError("the in-game screen did not open on the level");
        return;
    }
    for (auto _ : state)
        stage.engine.Frames(1);
}
BENCHMARK(BM_Frame12x12MidPlayEngineOnly)->Unit(benchmark::kMicrosecond);

} // namespace
