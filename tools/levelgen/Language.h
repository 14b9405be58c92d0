#pragma once
// The languages of the three markets: which characters a grid cell may hold, how short a word
// may be, and which folder of the resources holds that market's level files.

#include <string_view>
#include <vector>

namespace LevelGen {

struct Language {
    std::string_view code;   // the word list is content/words/<code>.txt
    std::string_view folder; // the level files go to text/<folder>/
    int minLength;           // the shortest word, in cells
    bool (*isCell)(char16_t unit);
    bool (*canStartWord)(char16_t unit);
};

const std::vector<Language>& Languages();
const Language* FindLanguage(std::string_view code);
const Language* FindLanguageByFolder(std::string_view folder);
// The language whose cells include this unit; null for a unit no market uses.
const Language* LanguageOfUnit(char16_t unit);

} // namespace LevelGen
