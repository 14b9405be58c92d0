#include "platform/text/LineBreaks.h"

#include <linebreak.h>

#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/text/Scripts.h"
#include "platform/text/ThaiWordBreaker.h"

namespace Platform::Sdl {

using namespace Scripts;

namespace {

// Characters that must not start a line in strict Japanese line breaking: small kana, the
// prolonged sound mark and the iteration marks. Plain UAX #14 lets them start one (its CJ class
// resolves to ideographs), which leaves "ょ" or "ー" cut off from the sound it belongs to.
bool IsStrictNoStart(char32_t c) {
    static constexpr char32_t kMarks[] = {
        U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ', U'ゖ',
        U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ',
        U'ー', U'ｰ',  U'々', U'〻', U'ゝ', U'ゞ', U'ヽ', U'ヾ', U'゠', U'・'};
    return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks) ||
           InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF67, 0xFF6F);
}

// A letter of any script, or a sign that follows a number as its unit.
bool IsUnitChar(char32_t c) {
    return c == '%' || c == 0x2030 || (IsLetterOrDigit(c) && !IsDigit(c));
}

// An "x" that counts something: standing alone or against a number ("x 100", "x2", "2x").
bool IsMultiplierAt(std::u32string_view text, size_t k) {
    char32_t c = text[k];
    if (c != 'x' && c != 'X' && c != 0x00D7) return false;
    bool before = k == 0 || IsSpace(text[k - 1]) || IsDigit(text[k - 1]);
    bool after = k + 1 == text.size() || IsSpace(text[k + 1]) || IsDigit(text[k + 1]);
    return before && after;
}

// Keeps a number with its unit or its multiplier. i is a break opportunity; the spaces before
// it belong to the line that would end there.
bool BindsNumber(std::u32string_view text, size_t i) {
    size_t p = i;
    while (p > 0 && IsSpace(text[p - 1]))
        --p;
    if (p == 0) return false;
    --p; // the last character before the break and its spaces
    char32_t prev = text[p], cur = text[i];
    if (IsDigit(prev) && IsUnitChar(cur)) return true; // "100 coins", "100枚", "5 วัน"
    if (IsMultiplierAt(text, p) && IsDigit(cur)) return true; // "x 100"
    if (IsMultiplierAt(text, i)) {                            // "coins x 100", "100 x"
        size_t n = i + 1;
        while (n < text.size() && IsSpace(text[n]))
            ++n;
        return IsDigit(prev) || (n < text.size() && IsDigit(text[n]));
    }
    return false;
}

// Korean is set word by word: a line breaks at spaces, never between the syllables of a word
// or between a word and its particle ("Findlet을").
bool InsideKoreanWord(char32_t prev, char32_t cur) {
    return (IsHangul(prev) || IsHangul(cur)) && !IsSpace(prev) && !IsSpace(cur);
}

// A katakana word (a loanword, mostly) stays whole: "コイ" / "ン" reads as two words. Only a word
// wider than the line is split.
bool IsKatakanaLetter(char32_t c) {
    return (InRange(c, 0x30A1, 0x30FF) && c != 0x30FB) || InRange(c, 0x31F0, 0x31FF) ||
           InRange(c, 0xFF66, 0xFF9F);
}
bool InsideKatakanaWord(char32_t prev, char32_t cur) {
    return IsKatakanaLetter(prev) && IsKatakanaLetter(cur);
}

// Thai has no spaces between words and UAX #14 leaves its words to a dictionary: libthai's, or,
// without one, the boundaries between clusters.
void MarkThaiBreaks(std::u32string_view text, std::vector<bool>& allowed) {
    ThaiWordBreaker& breaker = ThaiWordBreaker::Shared();
    for (size_t begin = 0; begin < text.size();) {
        if (!IsThai(text[begin])) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < text.size() && IsThai(text[end]))
            ++end;
        if (breaker.Available()) {
            for (size_t start : breaker.WordStarts(text.substr(begin, end - begin)))
                allowed[begin + start] = true;
        } else {
            for (size_t i = begin + 1; i < end; ++i)
                allowed[i] = CanSplitWordAt(text, i);
        }
        begin = end;
    }
}

} // namespace

std::vector<bool> LineBreakOpportunities(std::u32string_view text, const char* language) {
    std::vector<bool> allowed(text.size(), false);
    if (text.size() < 2) return allowed;
    static std::once_flag initialised;
    std::call_once(initialised, init_linebreak);
    std::vector<utf32_t> units(text.begin(), text.end());
    std::vector<char> breaks(text.size());
    set_linebreaks_utf32(units.data(), units.size(), language, breaks.data());
    for (size_t i = 1; i < text.size(); ++i)
        allowed[i] = breaks[i - 1] != LINEBREAK_NOBREAK && breaks[i - 1] != LINEBREAK_INSIDEACHAR;
    MarkThaiBreaks(text, allowed);
    for (size_t i = 1; i < text.size(); ++i) {
        if (!allowed[i]) continue;
        char32_t prev = text[i - 1], cur = text[i];
        allowed[i] = !IsStrictNoStart(cur) && !InsideKoreanWord(prev, cur) &&
                     !InsideKatakanaWord(prev, cur) && !BindsNumber(text, i);
    }
    return allowed;
}

bool CanSplitWordAt(std::u32string_view text, size_t i) {
    char32_t prev = text[i - 1], cur = text[i];
    if (IsCombining(cur) || IsSpace(cur)) return false;
    if (IsThai(prev) || IsThai(cur)) return !IsThaiLeadingVowel(prev) && !IsThaiFollowingVowel(cur);
    return true;
}

} // namespace Platform::Sdl
