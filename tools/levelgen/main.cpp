// levelgen: writes every level file of the three markets from the word lists, or checks a folder
// of level files.
//
//   levelgen --words DIR --out DIR [--seed N]     write OUT/level, OUT/level_en, OUT/level_ja
//   levelgen --check DIR [--words DIR] [--partial] check one market's folder (with --words, also
//                                                  against that market's block list)

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BlockList.h"
#include "Language.h"
#include "LevelChecker.h"
#include "MarketLevels.h"
#include "WordList.h"

namespace {

using namespace LevelGen;

// Works in two passes: every list of every language is loaded and its faults printed before the
// first file is written, so a faulty list for one market stops all of them.
int Generate(const std::string& wordsDir, const std::string& outDir, uint64_t seed) {
    bool listsOk = true;
    std::vector<WordList> lists;
    std::vector<BlockList> blockLists;
    for (const Language& language : Languages()) {
        lists.push_back(
            WordList::Load(wordsDir + "/" + std::string(language.code) + ".txt", language));
        // The block list is loaded second because it is checked against the word list just added.
        // The two vectors grow in step, and the second pass pairs them by index.
        blockLists.push_back(BlockList::Load(BlockListPath(wordsDir, language), lists.back()));
        for (const auto* faults : {&lists.back().Faults(), &blockLists.back().Faults()})
            for (const std::string& fault : *faults) {
                std::fprintf(stderr, "%s\n", fault.c_str());
                listsOk = false;
            }
    }
    if (!listsOk) return 1;

    for (size_t i = 0; i < lists.size(); ++i) {
        const WordList& list = lists[i];
        std::string folder = outDir + "/" + std::string(list.language().folder);
        std::error_code error;
        // WriteMarketFiles needs the folder to exist. One that is already there is no error, so a
        // run can write over earlier output.
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "%s: cannot be made (%s)\n", folder.c_str(),
                         error.message().c_str());
            return 1;
        }
        std::string reason;
        // A failure ends the run at once, but the files already written, including those of
        // earlier markets, stay on disk.
        if (!WriteMarketFiles(list, blockLists[i], seed, folder, reason)) {
            std::fprintf(stderr, "%s\n", reason.c_str());
            return 1;
        }
    }
    return 0;
}

// Faults go to standard output as the result of the check, while Generate prints its own to
// standard error. The exit code is 1 if there is at least one fault.
int Check(const std::string& folder, bool partial, const std::string& wordsDir) {
    std::vector<std::string> faults = CheckLevelFolder(folder, !partial, wordsDir);
    for (const std::string& fault : faults)
        std::printf("%s\n", fault.c_str());
    if (faults.empty()) std::printf("%s: no faults\n", folder.c_str());
    return faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes or checks the level files of the word-search boards"};
    std::string wordsDir, outDir, checkDir;
    uint64_t seed = 1;
    bool partial = false;
    auto* words = app.add_option("--words", wordsDir,
                                 "folder of the word lists and block lists (ko, en, ja)");
    auto* out = app.add_option("--out", outDir, "the resources' text folder to write into");
    app.add_option("--seed", seed, "seed of the boards; the same seed gives the same files");
    auto* check = app.add_option("--check", checkDir, "check one market's folder of level files");
    app.add_flag("--partial", partial,
                 "with --check: the folder holds only some days, so skip the checks that need "
                 "the whole market");
    // These rules make the parser refuse --out without --words, and --check together with --out.
    // Plain --words is still accepted and ends at the help text below.
    out->needs(words);
    check->excludes(out);
    // Returns from main by itself on a bad command line and also after --help.
    CLI11_PARSE(app, argc, argv);

    // Here --words is optional; an empty `wordsDir` means the check runs without the lists.
    if (!checkDir.empty()) return Check(checkDir, partial, wordsDir);
    if (outDir.empty()) {
        std::fprintf(stderr, "%s", app.help().c_str());
        // Exit code 2 marks a call with nothing to do, apart from the 1 of a failed run or check.
        return 2;
    }
    return Generate(wordsDir, outDir, seed);
}
