// The puzzle core on a 12 x 12 board: reading and setting up a level (parse, grid set-up and
// layout), and one pointer move of a selection (hit test, snapping, recolouring, the bar). Each
// is reported in microseconds and against a floor measured in the same run: parsing the same
// text as bare JSON, and the hit test alone.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

#include "BenchEngine.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/core/EngineClasses.h"
#include "platform/core/EngineCore.h"
#include "puzzle/CharacterGrid.h"
#include "puzzle/GameManager.h"
#include "puzzle/HeaderHooks.h"
#include "shell/GameClasses.h"

using namespace Vellum::WordSearch;

namespace {

// Microseconds per call of body, over enough calls to be steady.
template <class F> double MicrosPerCall(F&& body, int calls) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        body(i);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
               .count() /
           calls;
}

// A 12 x 12 level with fourteen words in all eight directions over a filled grid.
std::string Level12() {
    Platform::Json j;
    const int n = 12;
    std::vector<std::string> grid(n, std::string(n, '.'));
    struct Word {
        const char* text;
        int row, col, v, h;
    };
    const Word words[] = {
        {"MOUNTAIN", 0, 0, 0, 1},   {"RIVER", 1, 11, 1, 0},    {"FOREST", 11, 0, -1, 1},
        {"VALLEY", 2, 9, 0, -1},    {"MEADOW", 11, 11, -1, 0}, {"ISLAND", 3, 1, 1, 1},
        {"CANYON", 10, 10, -1, -1}, {"DESERT", 5, 6, 1, -1},   {"GLACIER", 1, 1, 1, 0},
        {"LAGOON", 10, 2, 0, 1},    {"CLIFF", 4, 10, 1, 0},    {"DUNE", 8, 4, 0, 1},
        {"PEAK", 2, 2, 0, 1},       {"BAY", 5, 2, 0, 1}};
    j["rows"] = n;
    j["cols"] = n;
    for (auto& w : words) {
        std::string text = w.text;
        for (size_t i = 0; i < text.size(); ++i) {
            char& cell = grid[size_t(w.row + int(i) * w.v)][size_t(w.col + int(i) * w.h)];
            if (cell == '.') cell = text[i];
        }
    }
    // Keep only the words that survived the overlaps, so the level is sound.
    j["words"] = Platform::Json::array();
    j["wordPlacements"] = Platform::Json::array();
    for (auto& w : words) {
        std::string text = w.text;
        bool reads = true;
        for (size_t i = 0; i < text.size(); ++i)
            reads &= grid[size_t(w.row + int(i) * w.v)][size_t(w.col + int(i) * w.h)] == text[i];
        if (!reads) continue;
        j["words"].push_back(text);
        j["wordPlacements"].push_back(
            {{"word", text}, {"row", w.row}, {"col", w.col}, {"v", w.v}, {"h", w.h}});
    }
    const char* fill = "ETAOINSRHLDCUMW";
    j["boardCharacters"] = Platform::Json::array();
    for (int r = 0; r < n; ++r) {
        Platform::Json row = Platform::Json::array();
        for (int c = 0; c < n; ++c) {
            char ch = grid[size_t(r)][size_t(c)] == '.' ? fill[(r * 7 + c * 3) % 15]
                                                        : grid[size_t(r)][size_t(c)];
            row.push_back(std::string(1, ch));
        }
        j["boardCharacters"].push_back(row);
    }
    return j.dump();
}

// The grid prefab and a game manager on it, as the in-game screen holds them.
struct Stage {
    GameManager* gm = nullptr;
    CharacterGrid* grid = nullptr;
    std::string error;

    Stage() {
        Platform::RegisterEngineClasses();
        RegisterGameClasses();
        std::vector<Platform::SceneError> errors;
        Platform::Node* node = Platform::Scene::Load("scenes/ingame/CharacterGrid", errors);
        if (!node) {
            error = errors.empty() ? "the grid prefab did not load" : errors[0].ToString();
            return;
        }
        grid = node->GetComponent<CharacterGrid>();
        auto holder = std::make_unique<Platform::Node>("GameManager");
        gm = holder->AddComponent<GameManager>();
        gm->characterGrid = grid;
        Platform::Engine::Root()->AddChild(std::move(holder));
    }
};

void BM_Level12x12ReadAndSetup(benchmark::State& state) {
    BenchEngine engine;
    Stage stage;
    if (!stage.error.empty()) return state.SkipWithError(stage.error.c_str());
    std::string text = Level12();
    std::string fault;
    if (!GameManager::LoadLevelFile(text, fault)) return state.SkipWithError(fault.c_str());
    double floor = MicrosPerCall(
        [&](int) { benchmark::DoNotOptimize(Platform::Json::parse(text, nullptr, false)); }, 500);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        stage.gm->SetupGame(std::move(*GameManager::LoadLevelFile(text, fault)), 12, true);
        benchmark::DoNotOptimize(stage.grid->characterItems.data());
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count() /
                double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["level_us"] = us;
    state.counters["json_parse_us"] = floor;
    state.counters["x_json_parse"] = us / floor;
}
BENCHMARK(BM_Level12x12ReadAndSetup);

void BM_Selection12x12PointerMove(benchmark::State& state) {
    BenchEngine engine;
    Stage stage;
    if (!stage.error.empty()) return state.SkipWithError(stage.error.c_str());
    std::string fault;
    auto board = GameManager::LoadLevelFile(Level12(), fault);
    if (!board) return state.SkipWithError(fault.c_str());
    stage.gm->SetupGame(std::move(*board), 12, true);
    Platform::Engine::ForceLayout();

    Platform::PointerEvent e;
    e.position = stage.grid->CellScreenCenter({5, 5});
    stage.grid->OnPointerDown(e);
    // The finger wanders over every cell in turn, so each move snaps somewhere new.
    std::vector<Platform::Vec2> path;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c)
            path.push_back(stage.grid->CellScreenCenter({r, c}));
    double floor = MicrosPerCall(
        [&](int i) {
            benchmark::DoNotOptimize(
                stage.grid->GetCharacterItemAtPosition(path[size_t(i) % path.size()]));
        },
        20000);
    size_t i = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        e.position = path[i++ % path.size()];
        stage.grid->OnDrag(e);
        benchmark::DoNotOptimize(stage.grid->lastEndCharacter);
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count() /
                double(std::max<size_t>(i, 1));
    state.counters["move_us"] = us;
    state.counters["hit_test_us"] = floor;
    state.counters["x_hit_test"] = us / floor;
}
BENCHMARK(BM_Selection12x12PointerMove);

} // namespace
