#pragma once
// The words that no board may show, of one language: content/words/<code>_blocked.txt, in the
// format of the word list. Fill letters are random, so they can spell a rude word in any
// direction; the builder redraws them and the checker faults any board where one can be read. A
// blocked word inside a placed word's own line (ASS in CLASS) is part of that word and allowed.

#include <string>
#include <string_view>
#include <vector>

#include "LevelBoard.h"
#include "Readings.h"
#include "WordList.h"

namespace LevelGen {

struct BlockedReading {
    const std::u16string* word;
    Reading place;
};

class BlockList {
public:
    // The list of `words`' language; a blocked word that `words` also holds is a fault.
    static BlockList Parse(std::string_view text, const WordList& words,
                           std::string_view sourceName);
    static BlockList Load(const std::string& path, const WordList& words);
    // A list that blocks nothing.
    BlockList() = default;

    const std::vector<std::u16string>& Words() const { return words_; }
    // One line per fault: "SOURCE:LINE: reason".
    const std::vector<std::string>& Faults() const { return faults_; }

    // Appends every place on the square grid where a blocked word can be read, outside the lines
    // of `placements`.
    void FindOnGrid(const char16_t* grid, int size, const std::vector<Placement>& placements,
                    std::vector<BlockedReading>& out) const;

private:
    static BlockList From(WordList blocked, const WordList& words);

    std::vector<std::u16string> words_;
    std::vector<std::string> faults_;
};

// The path of a language's block list in a folder of word lists.
std::string BlockListPath(const std::string& wordsDir, const Language& language);

} // namespace LevelGen
