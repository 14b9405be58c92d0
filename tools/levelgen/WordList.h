#pragma once
// One language's word list as the content folder keeps it: "[theme]" lines start a theme, words
// are separated by white space, "#" starts a comment. Parsing collects every fault of the list
// (a duplicate, a character outside the language, a word too short or too long for the grids).

#include <string>
#include <string_view>
#include <vector>

#include "Language.h"
#include "LetterFrequencies.h"

namespace LevelGen {

inline constexpr int kMaxWordLength = 12; // the side of the largest grid

class WordList {
public:
    static WordList Parse(std::string_view text, const Language& language,
                          std::string_view sourceName);
    static WordList Load(const std::string& path, const Language& language);

    const Language& language() const { return *language_; }
    const std::vector<std::u16string>& Words() const { return words_; }
    // Where each word stands, as "SOURCE:LINE", in the order of Words().
    const std::vector<std::string>& Sources() const { return sources_; }
    // One line per fault: "SOURCE:LINE: reason".
    const std::vector<std::string>& Faults() const { return faults_; }
    // The letter mix of all words, sealed and ready to draw from.
    const LetterFrequencies& Frequencies() const { return frequencies_; }

private:
    explicit WordList(const Language& language) : language_(&language) {}
    void AddWord(std::string_view utf8, const std::string& where);

    const Language* language_;
    std::vector<std::u16string> words_;
    std::vector<std::string> sources_;
    std::vector<std::string> faults_;
    LetterFrequencies frequencies_;
};

} // namespace LevelGen
