// Loading the static tables with the locale index, opening the player record and saving it,
// each reported against the cost of only reading (or writing) the same files in the same run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "BenchEngine.h"
#include "data/FLDatabase.h"
#include "data/Locale.h"
#include "data/ServerStatic.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/core/CoreState.h"
#include "platform/core/EngineCore.h"
#include "player/LXUser.h"

namespace {

// The engine with the game's process-wide data emptied before and after.
class DataBenchEngine {
public:
    explicit DataBenchEngine(std::string resourcesDir = FINDLET_BENCH_RESOURCES_DIR)
        : engine_(std::move(resourcesDir)) {
        Reset();
    }
    ~DataBenchEngine() { Reset(); }

private:
    static void Reset() {
        ServerStatic::Clear();
        LXUser::Unload();
    }
    BenchEngine engine_;
};

double SecondsEach(int reps, const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

// The files the loader reads: the version file and every table it names.
void ReadStaticFiles() {
    auto versions = Platform::Resources::LoadText("text/statics/versions");
    auto json = KestrelUtil::RecordJson::Parse(versions.value_or("{}"));
    for (const auto& [name, version] : json->items()) {
        auto text = Platform::Resources::LoadText(
            "text/statics/" + name + std::to_string(KestrelUtil::RecordJson::IntOf(&version)));
        benchmark::DoNotOptimize(text);
    }
}

void LoadStaticTables() {
    ServerStatic::Clear();
    FLDatabase loader;
    loader.LoadTables();
    benchmark::DoNotOptimize(Statics::Locale::Get("GIFT")); // builds the key index
}

void Report(benchmark::State& state, double seconds, double floor, const char* floorName) {
    state.counters["ms"] = seconds * 1e3;
    state.counters[std::string(floorName) + "_ms"] = floor * 1e3;
    state.counters[std::string("x_") + floorName] = seconds / floor;
}

template <class F> double TimeLoop(benchmark::State& state, F&& work) {
    int64_t n = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        work();
        ++n;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
           double(std::max<int64_t>(n, 1));
}

void BM_LoadStaticTables(benchmark::State& state) {
    DataBenchEngine engine;
    double floor = SecondsEach(200, ReadStaticFiles);
    Report(state, TimeLoop(state, LoadStaticTables), floor, "read");
}
BENCHMARK(BM_LoadStaticTables);

// A version file naming state.range(0) tables that do not exist: loading it must stay linear in
// its size and bounded by the cap on what it may name, however long it is.
void BM_LoadHugeVersionFile(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "findlet-bench-res-XXXXXX").string();
    std::filesystem::path resources = mkdtemp(pattern.data());
    std::filesystem::create_directories(resources / "text/statics");
    std::string versions = "{";
    for (int64_t i = 0; i < state.range(0); ++i)
        versions += (i ? ",\"t" : "\"t") + std::to_string(i) + "\":1";
    versions += "}";
    std::ofstream(resources / "text/statics/versions.json", std::ios::binary) << versions;
    {
        DataBenchEngine engine(resources.string());
        double floor = SecondsEach(3, [&] {
            benchmark::DoNotOptimize(Platform::Resources::LoadText("text/statics/versions"));
        });
        Report(state,
               TimeLoop(state,
                        [] {
                            FLDatabase loader;
                            benchmark::DoNotOptimize(loader.LoadTables());
                        }),
               floor, "read");
    }
    std::filesystem::remove_all(resources);
}
BENCHMARK(BM_LoadHugeVersionFile)
    ->Arg(50000)
    ->Arg(500000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A preference file of state.range(0) keys (every connect reward ever given leaves one): the
// store reads it in time linear in its size, reported against parsing the same text alone.
void BM_LoadPreferences(benchmark::State& state) {
    std::string text = "{";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += (i ? ",\"cr_" : "\"cr_") + std::to_string(i) + "\":1";
    text += "}";
    double floor = SecondsEach(3, [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); });
    Platform::Core::PrefsStore store;
    Report(state, TimeLoop(state, [&] { benchmark::DoNotOptimize(store.Read(text)); }), floor,
           "parse");
}
BENCHMARK(BM_LoadPreferences)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A record file far larger than any player's: refused after reading its first bytes, reported
// against reading the whole file.
void BM_LoadHugeRecord(benchmark::State& state) {
    DataBenchEngine engine;
    LoadStaticTables();
    std::string path = UserData::FilePath();
    {
        std::ofstream file(path, std::ios::binary);
        std::string chunk(1 << 20, 'A');
        for (int64_t i = 0; i < state.range(0); ++i)
            file << chunk;
    }
    double floor =
        SecondsEach(1, [&] { benchmark::DoNotOptimize(Platform::FileSystem::ReadFile(path)); });
    Report(state, TimeLoop(state, [] { benchmark::DoNotOptimize(UserData::LoadFromLocal()); }),
           floor, "read");
    Platform::FileSystem::Remove(path);
}
BENCHMARK(BM_LoadHugeRecord)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UserInitExistingRecord(benchmark::State& state) {
    DataBenchEngine engine;
    LoadStaticTables(); // the record's gifts come from the tables
    LXUser::Init();     // writes the new record
    std::string path = UserData::FilePath();
    double floor =
        SecondsEach(500, [&] { benchmark::DoNotOptimize(Platform::FileSystem::ReadFile(path)); });
    Report(state,
           TimeLoop(state,
                    [] {
                        LXUser::Unload();
                        LXUser::Init();
                    }),
           floor, "read");
}
BENCHMARK(BM_UserInitExistingRecord);

void BM_UserSave(benchmark::State& state) {
    DataBenchEngine engine;
    LoadStaticTables();
    LXUser::Init();
    std::string path = UserData::FilePath();
    std::string content = Platform::FileSystem::ReadFile(path).value_or("");
    double floor = SecondsEach(50, [&] { Platform::FileSystem::WriteFileAtomic(path, content); });
    Report(state,
           TimeLoop(state,
                    [] {
                        LXUser::SetCash(LXUser::Cash() + 1);
                        LXUser::Save();
                    }),
           floor, "write");
}
BENCHMARK(BM_UserSave);

} // namespace
