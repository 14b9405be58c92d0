#pragma once
// Where a line of text may break: Unicode's line breaking rules (UAX #14, from libunibreak),
// tailored for the game's texts: strict kinsoku in Japanese (no small kana or prolonged sound
// mark at a line's start, katakana words whole), Korean broken between words only, Thai between
// dictionary words, and a number kept with its unit or its "x" ("100 coins", "コイン x 100",
// "100枚").

#include <string_view>
#include <vector>

namespace Platform::Sdl {

// The break opportunities of one paragraph (a text without line breaks): element i is true when
// a line may start at text[i]; element 0 is always false. language is the text's language for
// UAX #14's tailorings of quotation marks ("ja", "zh", "ko"), or null.
std::vector<bool> LineBreakOpportunities(std::u32string_view text, const char* language);

// Whether a word too wide for any line may be split before text[i] (0 < i < size): anywhere
// but inside a character's cluster (its marks, a Thai vowel and its consonant).
bool CanSplitWordAt(std::u32string_view text, size_t i);

} // namespace Platform::Sdl
