// A headless frame of a busy scene (1,000 nodes, 50 running tweens, 20 routines), reported
// against the cost of an empty frame measured in the same run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "BenchEngine.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/core/EngineCore.h"

using namespace Platform;

namespace {

// Every frame advances by this fixed step whatever the real time taken, so the work in a frame
// does not depend on how fast the machine runs it.
constexpr double kFrame = 1.0 / 60;

// Half of the routines wake every frame, the other half on a timer.
struct Ticker : Behaviour {
    // Read again on every pass of the loop, so the value set after AddComponent returns counts
    // from the next pass even if the routine is already waiting.
    bool everyFrame = true;
    int ticks = 0;
    // Never finishes, so the number of live routines stays the same from the first measured frame
    // to the last.
    Routine Co_Tick() {
        while (true) {
            ++ticks;
            if (everyFrame)
                co_await NextFrame();
            else
                co_await WaitSeconds(0.1f);
        }
    }
    void Awake() override { StartRoutine(Co_Tick()); }
};

std::string Numbered(std::string name, int n) {
    return name.append(std::to_string(n));
}

// Ten panels of a hundred nodes each: images, labels every fifth, a button every tenth.
Json BusyScene() {
    // Gives 10 x (1 panel + 99 cells) = 1,000 nodes under the root.
    Json root = {{"name", "Busy"}, {"stretch", true}, {"children", Json::array()}};
    for (int p = 0; p < 10; ++p) {
        Json panel = {{"name", Numbered("Panel", p)},
                      {"size", {600, 1000}},
                      {"components", {{{"type", "Image"}, {"color", "#203040"}}}},
                      {"children", Json::array()}};
        for (int i = 0; i < 99; ++i) {
            Json comps = Json::array({{{"type", "Image"}, {"color", "#ffffff"}}});
            // Multiples of ten are also multiples of five, so every button cell carries a label
            // too: 20 labels and 10 buttons in each panel.
            if (i % 5 == 0) comps.push_back({{"type", "Text"}, {"text", Numbered("Cell ", i)}});
            if (i % 10 == 0) comps.push_back({{"type", "Button"}});
            // Ten columns 60 apart and rows 90 apart, starting at (-270, -450). Cell 37 is column
            // 7, row 3, so it sits at (150, -180); a size of 50 x 80 leaves a gap of 10 both ways.
            panel["children"].push_back({{"name", Numbered("N", i)},
                                         {"pos", {(i % 10) * 60 - 270, (i / 10) * 90 - 450}},
                                         {"size", {50, 80}},
                                         {"components", comps}});
        }
        root["children"].push_back(panel);
    }
    return root;
}

double SecondsPerFrame(Core::EngineCore& engine, int frames) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        engine.Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_FrameEmpty(benchmark::State& state) {
    BenchEngine engine;
    for (auto _ : state)
        engine->Frame(kFrame);
}
BENCHMARK(BM_FrameEmpty);

void BM_FrameBusyScene(benchmark::State& state) {
    BenchEngine engine;
    // Must be measured before the scene is added below, or the baseline would contain the very
    // work it is compared with.
    double empty = SecondsPerFrame(*engine, 2000);

    std::vector<SceneError> errors;
    Node* scene = engine->root()->AddChild(Scene::Build(BusyScene(), "bench", errors));
    if (!scene) {
        state.SkipWithError(errors.empty() ? "scene did not build" : errors[0].ToString().c_str());
        return;
    }
    // Routines i and i + 10 share a panel, so each panel gets one of each kind: panel 3 has number
    // 3 waking every frame and number 13 on the timer.
    for (int i = 0; i < 20; ++i)
        scene->GetChild(size_t(i % 10))->AddComponent<Ticker>()->everyFrame = i < 10;
    // Tweens long enough to run through the whole measurement.
    for (int i = 0; i < 50; ++i) {
        // The child index differs for every i, so no two tweens share a node: tween 37 moves cell
        // 37 of panel 7. Odd numbers move and even ones scale, 25 of each.
        Node* target = scene->GetChild(size_t(i % 10))->GetChild(size_t(i));
        if (i % 2)
            Tween::Move(target, {0, 200}, 3600).SetEase(Ease::InOutSine);
        else
            Tween::Scale(target, {2, 2}, 3600);
    }
    // One frame outside the timing, so that work done only on the new scene's first frame is not
    // counted as steady cost.
    engine->Frame(kFrame);

    auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        engine->Frame(kFrame);
        ++frames;
    }
    double busy = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  double(std::max<int64_t>(frames, 1));
    state.counters["frame_ms"] = busy * 1e3;
    state.counters["empty_frame_ms"] = empty * 1e3;
    state.counters["x_empty"] = busy / empty;
    // Read after the loop: a value below 50 would show that tweens ended during the measurement
    // and later frames had less to do.
    state.counters["tweens"] = double(Tween::RunningCount());
}
BENCHMARK(BM_FrameBusyScene);

} // namespace
