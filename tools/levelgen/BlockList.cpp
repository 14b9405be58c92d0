/*
 * Finds blocked words that can be read on a grid outside the words placed there. Parse and Load
 * both read the list as a WordList of the boards' language and pass it to From, which keeps the
 * usable words and turns conflicts into faults. FindOnGrid then searches for each kept word and
 * drops readings that InsideLine places within a placed word.
 */
#include "BlockList.h"

#include <unordered_map>

#include "Text.h"

namespace LevelGen {

namespace {

// Whether the place of a `length`-cell reading lies on the line of a placed word.
bool InsideLine(const Reading& place, int length, const Reading& line, int lineLength) {
    if (place.direction != line.direction) return false;
    Step step = kSteps[place.direction];
    int rowOffset = place.row - line.row;
    int colOffset = place.col - line.col;
    // The number of cells from the line's start to the place. ASS in CLASS along step (0, 1)
    // starts 2 columns on, and 2 + 3 <= 5, so it is inside.
    int offset = step.row != 0 ? rowOffset / step.row : colOffset / step.col;
    // The division looked at one axis only; checking both rejects a parallel place on another
    // line.
    return rowOffset == step.row * offset && colOffset == step.col * offset && offset >= 0 &&
           offset + length <= lineLength;
}

} // namespace

BlockList BlockList::Parse(std::string_view text, const WordList& words,
                           std::string_view sourceName) {
    return From(WordList::Parse(text, words.language(), sourceName), words);
}

BlockList BlockList::Load(const std::string& path, const WordList& words) {
    return From(WordList::Load(path, words.language()), words);
}

BlockList BlockList::From(WordList blocked, const WordList& words) {
    std::unordered_map<std::u16string, const std::string*> listed;
    for (size_t i = 0; i < words.Words().size(); ++i)
        listed.emplace(words.Words()[i], &words.Sources()[i]);

    BlockList list;
    list.faults_ = blocked.Faults();
    for (size_t i = 0; i < blocked.Words().size(); ++i) {
        const std::u16string& word = blocked.Words()[i];
        auto it = listed.find(word);
        // A word on both lists is left unblocked, since blocking it would work against boards that
        // place it.
        if (it == listed.end())
            list.words_.push_back(word);
        else
            list.faults_.push_back(blocked.Sources()[i] + ": " + ToUtf8(word) +
                                   " is blocked but is also a word of the boards (" + *it->second +
                                   ")");
    }
    return list;
}

void BlockList::FindOnGrid(const char16_t* grid, int size, const std::vector<Placement>& placements,
                           std::vector<BlockedReading>& out) const {
    std::vector<Reading> lines;
    std::vector<int> lineLengths;
    for (const Placement& placement : placements) {
        int length = int(CellsOf(placement.word).size());
        lines.push_back(ReadingOf(placement.row, placement.col, placement.direction, length));
        lineLengths.push_back(length);
    }
    std::vector<Reading> readings;
    for (const std::u16string& word : words_) {
        // No straight line on the grid is longer than its side.
        if (int(word.size()) > size) continue;
        readings.clear();
        FindReadings(grid, size, size, word, readings);
        for (const Reading& reading : readings) {
            bool inWord = false;
            for (size_t i = 0; i < lines.size() && !inWord; ++i)
                inWord = InsideLine(reading, int(word.size()), lines[i], lineLengths[i]);
            // The result points into words_, so this list must outlive it.
            if (!inWord) out.push_back({&word, reading});
        }
    }
}

std::string BlockListPath(const std::string& wordsDir, const Language& language) {
    return wordsDir + "/" + std::string(language.code) + "_blocked.txt";
}

} // namespace LevelGen
