#include "MarketLevels.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "BoardBuilder.h"
#include "Difficulty.h"
#include "LevelFile.h"

namespace LevelGen {

bool GenerateMarket(const WordList& list, const BlockList& blocked, uint64_t seed,
                    const BoardSink& sink, std::string& error) {
    // Each market draws from its own stream, so one list's edit leaves the others' boards alone.
    uint64_t stream = seed;
    for (char c : list.language().code)
        stream = stream * 1099511628211ull + uint64_t(c);
    Rng rng(stream);
    BoardBuilder builder(list, blocked);
    LevelBoard board;
    for (int day = 1; day <= kDays; ++day) {
        for (int size : kSizes) {
            if (!builder.Build(size, day, rng, board)) {
                error = std::string(list.language().code) + ": the word list cannot fill " +
                        LevelFileName(size, day);
                return false;
            }
            sink(size, day, board);
        }
    }
    return true;
}

namespace {

// The old file is removed rather than truncated: ext4 flushes a file that is truncated and
// rewritten when it is closed, which makes rewriting thousands of small files many times slower.
bool WriteWhole(const std::string& path, const std::string& data) {
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    return ::close(fd) == 0;
}

} // namespace

bool WriteMarketFiles(const WordList& list, const BlockList& blocked, uint64_t seed,
                      const std::string& folder, std::string& error) {
    std::string data;
    std::string failed;
    auto sink = [&](int size, int day, const LevelBoard& board) {
        if (!failed.empty()) return;
        data.clear();
        WriteLevelJson(board, data);
        std::string path = folder + "/" + LevelFileName(size, day);
        if (!WriteWhole(path, data)) failed = path;
    };
    if (!GenerateMarket(list, blocked, seed, sink, error)) return false;
    if (!failed.empty()) {
        error = failed + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace LevelGen
