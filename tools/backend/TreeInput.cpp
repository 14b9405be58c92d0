/*
 * Checks outside text before it becomes store keys or JSON. Paths and bodies meet in ValidKey:
 * ParsePath applies it to each decoded segment, KeysValid to the object keys at every level of a
 * parsed body. ParseBody works in a fixed order, depth, then parse, then keys, and ParseTreeFile
 * goes through it before picking out its members. The functions share no state; a refusal is
 * nullopt, with the reason in the caller's error string for the two JSON functions.
 */
#include "TreeInput.h"

namespace FindletBackend {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool ValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        // The top bits of the lead byte give the length; 0 marks a byte that cannot start a
        // character. For C3 A9 the length is 2, the lead byte keeps its low five bits (3), and 3
        // << 6 | 0x29 gives 0xE9.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        unsigned code = length == 1 ? c : c & (0xff >> (length + 1));
        for (int k = 1; k < length; ++k) {
            unsigned char next = text[i + k];
            if ((next >> 6) != 2) return false;
            code = code << 6 | (next & 0x3f);
        }
        // Indexed by length, to catch overlong forms: C0 AF decodes to 0x2F, below the 0x80 that
        // two bytes must reach.
        static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// How deep the brackets of a JSON text go, strings skipped; stops counting past the limit.
int Depth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= kMaxBodyDepth; ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string and expose
            // brackets inside it to the count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

// Recurses once per level, so it relies on ParseBody having refused deep text first.
bool KeysValid(const Json& j) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items())
            if (!ValidKey(key) || !KeysValid(value)) return false;
    } else if (j.is_array()) {
        for (auto& value : j)
            if (!KeysValid(value)) return false;
    }
    return true;
}

} // namespace

bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyBytes) return false;
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '.' || c == '$' || c == '#' || c == '[' ||
            c == ']')
            return false;
    return ValidUtf8(key);
}

std::optional<Path> ParsePath(std::string_view path) {
    Path keys;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view raw = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // One past the end stops the loop after the last segment. An empty path or "/" gives an
        // empty Path, not nullopt.
        start = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
        if (raw.empty()) continue; // "a//b" and a leading or trailing "/" name the same node
        std::string key;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '%' && i + 2 < raw.size()) {
                // Decoding comes after the split, so %2F never separates two keys; it puts a "/"
                // into the key, which ValidKey refuses.
                int hi = HexValue(raw[i + 1]), lo = HexValue(raw[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                key += char(hi * 16 + lo);
                i += 2;
            } else if (raw[i] == '%') {
                return std::nullopt;
            } else {
                key += raw[i];
            }
        }
        // Checked once the whole segment is decoded, since one escape may be only part of a
        // character, as in %C3%A9.
        if (!ValidKey(key) || keys.size() == kMaxPathKeys) return std::nullopt;
        keys.push_back(std::move(key));
    }
    return keys;
}

std::optional<Json> ParseBody(std::string_view body, std::string& error) {
    // Depth first: the parser itself must never see a body deep enough to hurt.
    if (Depth(body) > kMaxBodyDepth) {
        error = "Invalid data; nested more than " + std::to_string(kMaxBodyDepth) + " levels.";
        return std::nullopt;
    }
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "Invalid data; couldn't parse JSON object.";
        return std::nullopt;
    }
    if (!KeysValid(j)) {
        error = "Invalid data; a key is empty, too long or holds . $ # [ ] / or a control "
                "character.";
        return std::nullopt;
    }
    return j;
}

std::optional<TreeFile> ParseTreeFile(std::string_view text, std::string& error) {
    auto j = ParseBody(text, error);
    if (!j) return std::nullopt;
    if (!j->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    TreeFile file;
    // A member that is missing or of another type leaves the empty default, and an unfit device id
    // is skipped; neither fails the file.
    if (j->contains("tree") && (*j)["tree"].is_object()) file.tree = (*j)["tree"];
    if (j->contains("new_device_messages") && (*j)["new_device_messages"].is_object())
        file.newDeviceMessages = (*j)["new_device_messages"];
    if (j->contains("gifted_devices") && (*j)["gifted_devices"].is_array())
        for (auto& id : (*j)["gifted_devices"])
            if (id.is_string() && ValidKey(id.get<std::string>()))
                file.giftedDevices.push_back(id.get<std::string>());
    return file;
}

} // namespace FindletBackend
