#pragma once
// Which script a character belongs to, as far as choosing faces and breaking lines need to
// know: Thai and its marks, hangul, kana, Han, CJK punctuation, spaces and combining marks.

namespace Platform::Sdl::Scripts {

constexpr bool InRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

constexpr bool IsThai(char32_t c) {
    return InRange(c, 0x0E00, 0x0E7F);
}
constexpr bool IsThaiMark(char32_t c) {
    return c == 0x0E31 || InRange(c, 0x0E34, 0x0E3A) || InRange(c, 0x0E47, 0x0E4E);
}
constexpr bool IsThaiLeadingVowel(char32_t c) {
    return InRange(c, 0x0E40, 0x0E44);
}
// Vowels written after their consonant; sara am also puts a mark above it.
constexpr bool IsThaiFollowingVowel(char32_t c) {
    return c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45;
}
constexpr bool IsHangul(char32_t c) {
    return InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F) || InRange(c, 0xA960, 0xA97F) ||
           InRange(c, 0xAC00, 0xD7FF);
}
constexpr bool IsKana(char32_t c) {
    return InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF);
}
constexpr bool IsIdeograph(char32_t c) {
    return InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) ||
           InRange(c, 0x20000, 0x3FFFF);
}
constexpr bool IsCjkSymbol(char32_t c) {
    return InRange(c, 0x3000, 0x303F) || InRange(c, 0x3200, 0x33FF) || InRange(c, 0xFF00, 0xFFEF);
}
constexpr bool IsCjk(char32_t c) {
    return IsHangul(c) || IsKana(c) || IsIdeograph(c) || IsCjkSymbol(c);
}

constexpr bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
constexpr bool IsDigit(char32_t c) {
    return InRange(c, '0', '9') || InRange(c, 0xFF10, 0xFF19) || InRange(c, 0x0E50, 0x0E59);
}
constexpr bool IsCombining(char32_t c) {
    return IsThaiMark(c) || c == 0x0E33 || InRange(c, 0x0300, 0x036F) ||
           InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x20D0, 0x20FF) || InRange(c, 0xFE00, 0xFE0F) ||
           InRange(c, 0xFE20, 0xFE2F) || c == 0x200D || InRange(c, 0x3099, 0x309A);
}

// Not a space, a mark on another character, or punctuation and symbols (ASCII, general or CJK).
constexpr bool IsLetterOrDigit(char32_t c) {
    if (c < 0x80) return InRange(c | 0x20, 'a', 'z') || InRange(c, '0', '9');
    return !IsSpace(c) && !IsCombining(c) && !InRange(c, 0x2000, 0x206F) &&
           !InRange(c, 0x3000, 0x303F) && !InRange(c, 0xFF01, 0xFF0F) &&
           !InRange(c, 0xFF1A, 0xFF20) && !InRange(c, 0xFF3B, 0xFF40) &&
           !InRange(c, 0xFF5B, 0xFF65) && c != 0x0E2F && c != 0x0E46 && c != 0x0E5A && c != 0x0E5B;
}

} // namespace Platform::Sdl::Scripts
