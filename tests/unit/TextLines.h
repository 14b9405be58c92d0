#pragma once
// What the text tests read back from a layout: a text's code points and a laid-out line's
// text without its trailing spaces.

#include <string>
#include <string_view>

#include "platform/Utf8.h"
#include "platform/text/TextLayout.h"

inline std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();)
        out += Platform::Utf8::Decode(utf8, i);
    return out;
}

inline std::string LineText(const Platform::Sdl::TextLine& line) {
    std::string s;
    for (auto& run : line.runs)
        s += run.utf8;
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}
