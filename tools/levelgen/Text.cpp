/*
 * Converts text between UTF-8 and UTF-16 units and strips words to their cells, without any shared
 * state.
 */
#include "Text.h"

#include "platform/Utf8.h"

namespace LevelGen {

bool ToUtf16(std::string_view utf8, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = Platform::Utf8::Decode(utf8, i);
        // A genuine U+FFFD in the text is refused too, and `out` keeps what was decoded before it.
        if (cp == Platform::Utf8::kReplacement || cp > 0xFFFF) return false;
        out.push_back(char16_t(cp));
    }
    return true;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // One unit takes at most three bytes.
    out.reserve(text.size() * 3);
    for (char16_t unit : text)
        Platform::Utf8::Append(out, unit);
    return out;
}

std::u16string Reversed(std::u16string_view text) {
    return {text.rbegin(), text.rend()};
}

std::u16string CellsOf(std::u16string_view word) {
    std::u16string cells;
    cells.reserve(word.size());
    for (char16_t unit : word)
        if (unit != u' ') cells.push_back(unit);
    return cells;
}

} // namespace LevelGen
