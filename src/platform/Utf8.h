#pragma once
// UTF-8 reading and writing, one code point at a time, for the text layout, the record file's
// UTF-16 wrapping, upper-casing and the puzzle's UTF-16 letters. Texts come from files and servers, so malformed bytes are
// read as U+FFFD rather than trusted.

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[i], advancing i past it. A malformed sequence (a stray or missing
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF) reads as one U+FFFD
// per byte, so that damaged text keeps its length and still encodes.
inline char32_t Decode(std::string_view text, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return kReplacement;
    char32_t cp = lead & (0x3F >> extra);
    size_t start = i;
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            i = start;
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        i = start;
        return kReplacement;
    }
    return cp;
}

inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// The text with every malformed sequence replaced by U+FFFD; valid text comes back unchanged.
inline std::string Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        Append(out, Decode(text, i));
    return out;
}

// UTF-8 to UTF-16 units; malformed bytes become U+FFFD as in Decode.
inline std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = Decode(text, i);
        if (cp < 0x10000) {
            out.push_back(char16_t(cp));
        } else {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

// UTF-16 units to UTF-8; a surrogate without its partner becomes U+FFFD.
inline std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            Append(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00));
        } else {
            Append(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
        }
    }
    return out;
}

} // namespace Platform::Utf8
