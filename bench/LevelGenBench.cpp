// The level generator for all 7,500 boards of the three markets, as the build runs it (files
// written) and in memory, and the checker over the written set. The file-writing figures are
// reported against the floor of writing the same bytes to the same number of files.
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "BlockList.h"
#include "Difficulty.h"
#include "LevelChecker.h"
#include "LevelFile.h"
#include "MarketLevels.h"
#include "WordList.h"

namespace {

using namespace LevelGen;

// One seed for every benchmark here, so the floor and the timed runs in the file-writing case work
// from the same input.
constexpr uint64_t kSeed = 1;
// Both rates divide this by the seconds of one run. The 5 and the 3 are written out here, so a
// change to the boards per day or to the list of languages has to be matched or the rates will be
// wrong.
constexpr double kBoardsPerRun = kDays * 5 * 3;

// The loops below unpack this by position as [list, blocked], so the order of the fields matters.
struct MarketLists {
    WordList words;
    BlockList blocked;
};

// Returns one entry per language, in the order of Languages(). Callers load before starting their
// clock, which keeps reading the word files out of the figures.
std::vector<MarketLists> ContentLists() {
    std::vector<MarketLists> lists;
    for (const Language& language : Languages()) {
        WordList words = WordList::Load(std::string(FINDLET_BENCH_WORDS_DIR) + "/" +
                                            std::string(language.code) + ".txt",
                                        language);
        // Loading the block list needs the word list, so words may be moved into the result only
        // after this call.
        BlockList blocked =
            BlockList::Load(BlockListPath(FINDLET_BENCH_WORDS_DIR, language), words);
        lists.push_back({std::move(words), std::move(blocked)});
    }
    return lists;
}

// A temporary folder with one sub-folder per market.
class LevelFolder {
public:
    // mkdtemp fills in the X characters inside pattern itself, which is why it is given a writable
    // string. The name is unique, so runs at the same time do not share a folder.
    LevelFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "findlet-levels-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        // The market folders must exist beforehand, because opening a file with O_CREAT does not
        // create its parent folder.
        for (const Language& language : Languages())
            std::filesystem::create_directory(Market(language));
    }
    ~LevelFolder() { std::filesystem::remove_all(root_); }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    LevelFolder(const LevelFolder&) = delete;
    LevelFolder& operator=(const LevelFolder&) = delete;

    std::string Market(const Language& language) const {
        return root_ + "/" + std::string(language.folder);
    }

private:
    std::string root_;
};

// Reads the clock on each call, so two calls with the same start give slightly different results.
double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the total time of all runs. With 7,500 boards a run, 2 seconds over 4 runs gives 500 ms
// each and 15,000 boards per second. The lower bound of 1 avoids a division by zero.
void ReportBoards(benchmark::State& state, double seconds, int64_t runs) {
    double each = seconds / double(std::max<int64_t>(runs, 1));
    state.counters["ms"] = each * 1e3;
    state.counters["boards_per_s"] = kBoardsPerRun / each;
}

void BM_LevelGenAllBoardsInMemory(benchmark::State& state) {
    std::vector<MarketLists> lists = ContentLists();
    std::string json;
    int64_t runs = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const auto& [list, blocked] : lists) {
            std::string error;
            GenerateMarket(
                list, blocked, kSeed,
                [&](int, int, const LevelBoard& board) {
                    // One buffer serves every board and is emptied first, so the timing is not
                    // dominated by allocating a new string for each.
                    json.clear();
                    WriteLevelJson(board, json);
                    benchmark::DoNotOptimize(json.data());
                },
                error);
        }
        ++runs;
    }
    ReportBoards(state, Seconds(start), runs);
}
BENCHMARK(BM_LevelGenAllBoardsInMemory)->Unit(benchmark::kMillisecond);

// What the build step does: every board built and written to its file.
void BM_LevelGenAllBoardsToFiles(benchmark::State& state) {
    std::vector<MarketLists> lists = ContentLists();
    LevelFolder folder;

    // Floor: the same files with the same bytes, written without building anything.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [list, blocked] : lists) {
        std::string error;
        GenerateMarket(
            list, blocked, kSeed,
            [&](int size, int day, const LevelBoard& board) {
                std::string json;
                WriteLevelJson(board, json);
                files.emplace_back(folder.Market(list.language()) + "/" + LevelFileName(size, day),
                                   std::move(json));
            },
            error);
    }
    auto floorStart = std::chrono::steady_clock::now();
    // One open, write and close per file with no sync, so the floor is the cost of handing the
    // bytes to the system, not of reaching the disk. The files stay in the folder when the timed
    // runs begin.
    for (const auto& [path, data] : files) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, data.data(), data.size()));
        ::close(fd);
    }
    double floor = Seconds(floorStart);

    int64_t runs = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const auto& [list, blocked] : lists) {
            std::string error;
            if (!WriteMarketFiles(list, blocked, kSeed, folder.Market(list.language()), error))
                state.SkipWithError(error.c_str());
        }
        ++runs;
    }
    double each = Seconds(start) / double(std::max<int64_t>(runs, 1));
    ReportBoards(state, Seconds(start), runs);
    state.counters["write_ms"] = floor * 1e3;
    // How many times longer the whole build step takes than bare writing: 1.5 s against a floor of
    // 0.3 s gives 5.
    state.counters["x_write"] = each / floor;
}
BENCHMARK(BM_LevelGenAllBoardsToFiles)->Unit(benchmark::kMillisecond);

void BM_LevelCheckAllMarkets(benchmark::State& state) {
    std::vector<MarketLists> lists = ContentLists();
    LevelFolder folder;
    // The set is written once before the clock starts, so only checking is timed and every run
    // reads the same files.
    for (const auto& [list, blocked] : lists) {
        std::string error;
        WriteMarketFiles(list, blocked, kSeed, folder.Market(list.language()), error);
    }
    int64_t runs = 0;
    // Adds up over all runs, so its size grows with the number of runs; only whether it is zero is
    // used.
    size_t faults = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const Language& language : Languages())
            faults +=
                CheckLevelFolder(folder.Market(language), true, FINDLET_BENCH_WORDS_DIR).size();
        ++runs;
    }
    if (faults) state.SkipWithError("the generated set has faults");
    double each = Seconds(start) / double(std::max<int64_t>(runs, 1));
    state.counters["ms"] = each * 1e3;
    // There is one file per board, so the board count serves as the file count.
    state.counters["files_per_s"] = kBoardsPerRun / each;
}
BENCHMARK(BM_LevelCheckAllMarkets)->Unit(benchmark::kMillisecond);

} // namespace
