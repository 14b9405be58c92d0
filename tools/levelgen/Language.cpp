/*
 * Holds the table of languages with the character tests they use, and looks a language up by code,
 * folder or grid character, with null when none matches.
 */
#include "Language.h"

namespace LevelGen {

namespace {

bool IsHangulSyllable(char16_t u) {
    return u >= 0xAC00 && u <= 0xD7A3;
}
bool IsLatinCapital(char16_t u) {
    return u >= u'A' && u <= u'Z';
}
bool IsKana(char16_t u) {
    bool hiragana = u >= 0x3041 && u <= 0x3096;
    bool katakana = u >= 0x30A1 && u <= 0x30FA;
    // The long-vowel mark is U+30FC, just past the end of the katakana range, so it needs a test
    // of its own.
    return hiragana || katakana || u == u'ー';
}

// Small kana, the long-vowel mark and the moraic n only ever follow another sound.
bool CanStartKanaWord(char16_t u) {
    static constexpr std::u16string_view kNeverFirst =
        u"ぁぃぅぇぉっゃゅょゎゕゖんァィゥェォッャュョヮヵヶンー";
    return kNeverFirst.find(u) == std::u16string_view::npos;
}
bool Always(char16_t) {
    return true;
}

} // namespace

const std::vector<Language>& Languages() {
    static const std::vector<Language> kLanguages = {
        {"ko", "level", 2, IsHangulSyllable, Always},
        {"en", "level_en", 3, IsLatinCapital, Always},
        {"ja", "level_ja", 2, IsKana, CanStartKanaWord},
    };
    return kLanguages;
}

const Language* FindLanguage(std::string_view code) {
    for (const Language& language : Languages())
        if (language.code == code) return &language;
    return nullptr;
}

const Language* FindLanguageByFolder(std::string_view folder) {
    for (const Language& language : Languages())
        if (language.folder == folder) return &language;
    return nullptr;
}

const Language* LanguageOfUnit(char16_t unit) {
    // The character ranges of the three languages do not overlap, so at most one entry matches and
    // the order of the table does not matter.
    for (const Language& language : Languages())
        if (language.isCell(unit)) return &language;
    return nullptr;
}

} // namespace LevelGen
