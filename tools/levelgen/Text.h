#pragma once
// UTF-8 to and from the UTF-16 units that the boards are made of. Every character the word lists
// use lies in the Basic Multilingual Plane, so one cell is one unit.

#include <string>
#include <string_view>

namespace LevelGen {

// False when the text is not valid UTF-8 or holds a character outside the BMP.
bool ToUtf16(std::string_view utf8, std::u16string& out);
std::string ToUtf8(std::u16string_view text);
std::u16string Reversed(std::u16string_view text);
// The word as the grid holds it: a word may carry spaces for display, its cells never do.
std::u16string CellsOf(std::u16string_view word);

} // namespace LevelGen
