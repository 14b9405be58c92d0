// The stage select of a player on the last of 500 days, scrolled on the real game scene.
// List work: the recycling list placing its rows and filling the ones that come into view, per
// frame of a steady scroll through all 500 days (goal: at most 0.1 ms). Drawn frames of rows
// that only moved must rasterise no text.
#include <benchmark/benchmark.h>

#include "SoftwareScreen.h"
#include "app/PopupManager.h"
#include "meta/PopupStageSelect.h"
#include "platform/ScrollList.h"
#include "player/LXUser.h"

using namespace Platform;

namespace {

// The game started, a player on day 500, the stage select open and settled.
ScrollList* OpenOnDay500(SoftwareScreen& screen) {
    if (!screen.engine.LoadGame()) return nullptr;
    for (int i = 0; i < 120 && !LXUser::IsInitialize(); ++i)
        screen.engine.Frames(1);
    LXUser::SetLastPlayDay(499);
    auto* popup = MetaGame::PopupManager::ShowPopup<MetaGame::PopupStageSelect>();
    screen.engine.Frames(30);
    return popup && popup->listCnt() == 500 ? popup->mScrollView : nullptr;
}

// A fling of 2,400 units a second (40 a frame), top to bottom and back: a new day comes into
// view about every fourth frame.
void BM_StageSelectScrollListWork(benchmark::State& state) {
    SoftwareScreen select;
    ScrollList* list = OpenOnDay500(select);
    if (!list) {
        state.SkipWithError("the stage select did not open on 500 days");
        return;
    }
    const float end = 500 * (list->rowHeight + list->spacing);
    float offset = 0, step = 40;
    for (auto _ : state) {
        offset += step;
        if (offset <= 0 || offset >= end) step = -step;
        list->SetScrollOffset(offset);
    }
}
BENCHMARK(BM_StageSelectScrollListWork)->Unit(benchmark::kMicrosecond);

// Engine frame and draw while the list moves within one row's height: every row only moves, so
// each is one copy of its cached texture. Drawn whole (/0) or, as the window draws, only where
// the frame changed (/1; goal: at most 2 ms, about two 12 x 12 stage frames).
void BM_StageSelectScrollMovedRowsDraw(benchmark::State& state) {
    SoftwareScreen select(state.range(0) != 0);
    ScrollList* list = OpenOnDay500(select);
    if (!list) {
        state.SkipWithError("the stage select did not open on 500 days");
        return;
    }
    const float pitch = list->rowHeight + list->spacing;
    const float base = 200 * pitch;
    float within = 0;
    auto step = [&] {
        within = within + 7 >= pitch ? 0 : within + 7;
        list->SetScrollOffset(base + within);
        select.engine.Frames(1);
        select.Draw();
    };
    // One pass over the row's height draws every label once, the spare row's as it comes in.
    for (float f = 0; f < pitch; f += 7)
        step();
    int64_t before = select.TextsRasterised();
    double calls = 0, screens = 0;
    for (auto _ : state) {
        step();
        calls += double(select.renderer->drawCalls());
        screens += select.ScreensRedrawn();
    }
    int64_t extra = select.TextsRasterised() - before;
    state.counters["rasterised_for_moved_rows"] = double(extra);
    state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    state.counters["screens_redrawn"] =
        benchmark::Counter(screens, benchmark::Counter::kAvgIterations);
    if (extra != 0) state.SkipWithError("rows that only moved rasterised text");
}
BENCHMARK(BM_StageSelectScrollMovedRowsDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
