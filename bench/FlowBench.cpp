// One stage played headless through the real scenes, from the main screen's play button through
// the stage-clear dialog back to the main screen: the game's CPU time per second of game time.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "BenchEngine.h"
#include "app/Popup.h"
#include "app/PopupManager.h"
#include "meta/UIController.h"
#include "platform/Node.h"
#include "player/LXUser.h"
#include "puzzle/CharacterGrid.h"
#include "puzzle/GameManager.h"
#include "puzzle/WordPlacement.h"

using namespace Platform;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int64_t kGiveUpFrames = 60 * 60 * 20;

void BM_StagePlayedHeadless(benchmark::State& state) {
    BenchEngine engine;
    if (!engine.LoadGame()) {
        state.SkipWithError("the first scene did not load");
        return;
    }
    engine.Frames(5);
    auto* title =
        MetaGame::UIController::singleton ? MetaGame::UIController::singleton->m_Title : nullptr;
    if (!title || !title->activeInHierarchy()) {
        state.SkipWithError("the main screen did not show");
        return;
    }
    int64_t frames = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        std::clock_t start = std::clock();
        // Stage 3 of the day (8 x 8) every time, whatever the count of stages played says.
        if (!MetaGame::UIController::PlayIngame(LXUser::LastPlayDay(), 2)) {
            state.SkipWithError("the stage did not start");
            return;
        }
        auto* manager = Vellum::WordSearch::GameManager::Instance();
        std::vector<std::u16string> words = manager->ActiveBoard->words;
        for (const auto& word : words) {
            manager->characterGrid->SetWordFound(word);
            manager->OnWordSelected(Vellum::WordSearch::WordPlacement::WithoutSpaces(word));
            engine->Frame(kFrame);
            ++frames;
        }
        // The stage-clear dialog pays and is closed as soon as it shows, which brings the
        // main screen back.
        while (!title->activeInHierarchy()) {
            if (auto* popup = MetaGame::PopupManager::GetCurrentPopup(); popup && popup->IsOnTop())
                popup->OnClose();
            engine->Frame(kFrame);
            ++frames;
            if (frames > kGiveUpFrames) {
                state.SkipWithError("the stage did not end");
                return;
            }
        }
        cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
    }
    double simulated = double(frames) * kFrame;
    state.counters["game_seconds_per_stage"] = simulated / double(state.iterations());
    state.counters["cpu_ms_per_game_second"] = cpuSeconds * 1000 / simulated;
}
BENCHMARK(BM_StagePlayedHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
