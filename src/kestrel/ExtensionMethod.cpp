/*
 * Converts between the game's texts and their stored or displayed forms. Encoding runs UTF-8 to
 * UTF-16LE bytes to Base64, and decoding runs the same steps backwards, stopping with nullopt at
 * the first malformed input. The byte and Base64 helpers are private to this code and keep no
 * state. Number reading is left to RecordJson::ParseDecimal, while Grouped works on the decimal
 * digits directly.
 */
#include "kestrel/ExtensionMethod.h"

#include "platform/Utf8.h"

namespace KestrelUtil {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The low byte goes first whatever the machine's own byte order, so the encoded text is the same
// on every platform.
void AppendUtf16Le(std::string& out, char16_t unit) {
    out.push_back(char(unit & 0xFF));
    out.push_back(char(unit >> 8));
}

std::string ToUtf16Le(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    // Decode moves i past the character it reads, which is why the loop has no step of its own.
    for (size_t i = 0; i < text.size();) {
        char32_t cp = Platform::Utf8::Decode(text, i);
        if (cp >= 0x10000) {
            // Characters beyond the 16-bit range become a surrogate pair: U+1F600 leaves 0xF600,
            // whose upper bits give 0xD83D and whose low ten bits give 0xDE00.
            cp -= 0x10000;
            AppendUtf16Le(bytes, char16_t(0xD800 + (cp >> 10)));
            AppendUtf16Le(bytes, char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            AppendUtf16Le(bytes, char16_t(cp));
        }
    }
    return bytes;
}

// UTF-16LE bytes to UTF-8; nullopt for an odd byte count or an unpaired surrogate, which no
// text the game wrote can hold.
std::optional<std::string> FromUtf16Le(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string text;
    text.reserve(bytes.size() / 2);
    auto unitAt = [&bytes](size_t i) {
        // The casts matter where char is signed: a byte of 0x80 or more would be sign-extended and
        // spoil the other half of the unit.
        return char16_t(static_cast<unsigned char>(bytes[i]) |
                        (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char16_t unit = unitAt(i);
        // A low surrogate met here has no high one before it, since valid pairs are consumed whole
        // below.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return std::nullopt;
            char16_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            Platform::Utf8::Append(text,
                                   0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00));
            // Skips the low surrogate just used; the loop's own step then passes the high one.
            i += 2;
        } else {
            Platform::Utf8::Append(text, unit);
        }
    }
    return text;
}

// Gives -1 for any character outside the alphabet, '=' included, so fill characters in the middle
// of a text make decoding fail.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) clean.push_back(c);
    // White space is dropped before the length check, so wrapped lines decode, but missing fill
    // characters are an error. Empty text passes and yields no bytes.
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t fill = 0;
    // At most two fill characters are taken off; a third stays in the body and is rejected there.
    while (fill < 2 && fill < clean.size() && clean[clean.size() - 1 - fill] == '=')
        ++fill;
    std::string bytes;
    bytes.reserve(clean.size() / 4 * 3);
    uint32_t group = 0;
    for (size_t i = 0; i < clean.size() - fill; ++i) {
        int v = SextetOf(clean[i]);
        if (v < 0) return std::nullopt;
        group = (group << 6) | uint32_t(v);
        if (i % 4 == 3) {
            bytes.push_back(char(group >> 16));
            bytes.push_back(char(group >> 8));
            bytes.push_back(char(group));
            group = 0;
        }
    }
    // The last group is short and its spare low bits are dropped. "QUI=" collects 18 bits, 66824:
    // shifted by 10 that gives 65 and by 2, cut to a byte, 66, so "AB". With two fill characters
    // 12 bits hold one byte and 4 spare bits.
    if (fill == 1) {
        bytes.push_back(char(group >> 10));
        bytes.push_back(char(group >> 2));
    } else if (fill == 2) {
        bytes.push_back(char(group >> 4));
    }
    return bytes;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    auto byteAt = [&bytes](size_t k) { return uint32_t(static_cast<unsigned char>(bytes[k])); };
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kAlphabet[(group >> shift) & 63]);
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        // One or two bytes remain, and the absent ones count as zero bits. A single byte 65 gives
        // the sextets 16 and 16, hence "QQ==".
        uint32_t group = byteAt(i) << 16 | (rest == 2 ? byteAt(i + 1) << 8 : 0);
        out.push_back(kAlphabet[group >> 18]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}
} // namespace

int32_t ExtensionMethod::IntValue(std::string_view text) {
    // Out-of-range numbers also give 0, so "3000000000" cannot be told from "0" here.
    return RecordJson::ParseDecimal(text).value_or(0);
}

std::string ExtensionMethod::Grouped(int64_t value) {
    // Digits of the magnitude, unsigned so that the smallest int64 has one too.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is still to come: in 12345 before
        // the 3. The test on i keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string ExtensionMethod::EncodeToBase64(std::string_view text) {
    return Base64Encode(ToUtf16Le(text));
}

std::optional<std::string> ExtensionMethod::DecodeFromBase64(std::string_view base64) {
    auto bytes = Base64Decode(base64);
    if (!bytes) return std::nullopt;
    return FromUtf16Le(*bytes);
}

} // namespace KestrelUtil
