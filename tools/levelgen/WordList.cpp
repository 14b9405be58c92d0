/*
 * Turns the text of a word list into checked words, the place of each and the letter mix of them
 * all. Load reads the file and hands it to Parse, which cuts out the words and passes them to
 * AddWord to accept or refuse. A fault does not stop the parse, so callers must look at Faults()
 * before they use the list.
 */
#include "WordList.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "Text.h"

namespace LevelGen {

// The list keeps a pointer to `language`, which must outlive it.
WordList WordList::Parse(std::string_view text, const Language& language,
                         std::string_view sourceName) {
    WordList list(language);
    std::unordered_map<std::u16string, std::string> firstSeen;
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::string where = std::string(sourceName) + ":" + std::to_string(lineNumber);

        // Without a '#', find gives npos and the whole line stays; "CAT#DOG" leaves CAT.
        line = line.substr(0, line.find('#'));
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) continue;
        if (line[first] == '[') continue; // a theme heading groups words for the editor only

        for (size_t i = first; i < line.size();) {
            size_t wordEnd = line.find_first_of(" \t\r", i);
            if (wordEnd == std::string_view::npos) wordEnd = line.size();
            if (wordEnd > i) {
                // AddWord returns nothing, so a longer `words_` is the sign that the word was
                // accepted.
                size_t before = list.words_.size();
                list.AddWord(line.substr(i, wordEnd - i), where);
                if (list.words_.size() > before) {
                    auto [it, fresh] = firstSeen.emplace(list.words_.back(), where);
                    if (!fresh) {
                        list.faults_.push_back(where + ": duplicate word " +
                                               ToUtf8(list.words_.back()) + " (first at " +
                                               it->second + ")");
                        // Removed after the message, which still reads the word, and from both
                        // vectors, so that one index keeps fitting both.
                        list.words_.pop_back();
                        list.sources_.pop_back();
                    }
                }
            }
            i = line.find_first_not_of(" \t\r", wordEnd);
            if (i == std::string_view::npos) break;
        }
    }
    // Counting waits until the duplicates are gone, so each word weighs once.
    for (const std::u16string& word : list.words_)
        list.frequencies_.Count(word);
    // An empty list is never sealed, so its frequencies are not ready to draw from.
    if (list.words_.empty())
        list.faults_.push_back(std::string(sourceName) + ": the list holds no words");
    else
        list.frequencies_.Seal();
    return list;
}

WordList WordList::Load(const std::string& path, const Language& language) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        WordList list(language);
        list.faults_.push_back(path + ": cannot be read");
        return list;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // In a path without '/', npos + 1 wraps to 0 and the whole path is the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return Parse(text.str(), language, name);
}

// Adds the word or records one fault, the first that applies, and leaves both vectors unchanged in
// that case.
void WordList::AddWord(std::string_view utf8, const std::string& where) {
    std::u16string word;
    if (!ToUtf16(utf8, word)) {
        faults_.push_back(where + ": " + std::string(utf8) + " is not valid text");
        return;
    }
    for (char16_t unit : word) {
        if (!language_->isCell(unit)) {
            faults_.push_back(where + ": " + std::string(utf8) + " holds " +
                              ToUtf8(std::u16string(1, unit)) +
                              ", which is not a letter of this language");
            return;
        }
    }
    // Both limits are inclusive: 12 cells pass and 13 do not.
    int length = int(word.size());
    if (length < language_->minLength || length > kMaxWordLength) {
        faults_.push_back(where + ": " + std::string(utf8) + " is " + std::to_string(length) +
                          " cells long; words run from " + std::to_string(language_->minLength) +
                          " to " + std::to_string(kMaxWordLength));
        return;
    }
    if (!language_->canStartWord(word.front())) {
        faults_.push_back(where + ": " + std::string(utf8) + " cannot begin with " +
                          ToUtf8(word.substr(0, 1)));
        return;
    }
    words_.push_back(std::move(word));
    sources_.push_back(where);
}

} // namespace LevelGen
