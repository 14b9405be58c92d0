#include "app/TextCase.h"

#include "platform/Utf8.h"

namespace App {

namespace {
// The capital of a Basic Latin, Latin-1 or French ligature letter; others map to themselves.
// The sharp s has no single capital and stays as it is.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;  // ÿ
    if (c == 0x153) return 0x152; // œ
    return c;
}

} // namespace

std::string TextCase::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b0 = static_cast<unsigned char>(text[i]);
        // Two-byte sequences hold every letter that changes; anything else is copied as is.
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            char32_t c =
                char32_t((b0 & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            Platform::Utf8::Append(out, Upper(c));
            i += 2;
        } else {
            out += b0 < 0x80 ? char(Upper(b0)) : text[i];
            ++i;
        }
    }
    return out;
}

} // namespace App
