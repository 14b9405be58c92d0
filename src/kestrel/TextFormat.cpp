/*
 * Copies the pattern to the output in one left-to-right pass, replacing the brace pairs it can
 * resolve and keeping the others as written, then resumes after each closing brace.
 */
#include "kestrel/TextFormat.h"

#include <charconv>

namespace KestrelUtil {

std::string TextFormat::Format(std::string_view pattern, std::initializer_list<int64_t> values) {
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    while (i < pattern.size()) {
        size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) break;
        size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(pattern, i, open - i);
        std::string_view inside = pattern.substr(open + 1, close - open - 1);
        std::string_view index = inside.substr(0, inside.find(':'));
        std::string_view spec =
            index.size() < inside.size() ? inside.substr(index.size() + 1) : std::string_view{};
        size_t n = 0;
        auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
        // An empty spec also finds nothing but zeros, so a plain {0} passes this test.
        bool zeros = spec.find_first_not_of('0') == std::string_view::npos;
        // The number must fill the whole index part: {1x} is kept as written, and so is {2} when
        // two values are given.
        if (ec != std::errc() || end != index.data() + index.size() || index.empty() ||
            n >= values.size() || !zeros) {
            out.append(pattern, open, close + 1 - open);
        } else {
            int64_t value = *(values.begin() + n);
            std::string digits = std::to_string(value < 0 ? -value : value);
            // The width counts digits only and the sign goes in front afterwards, so -5 under
            // {0:00} becomes "-05".
            if (digits.size() < spec.size()) digits.insert(0, spec.size() - digits.size(), '0');
            if (value < 0) out += '-';
            out += digits;
        }
        i = close + 1;
    }
    // After an unclosed brace this copies the rest, brace included; at the pattern's end i equals
    // its size and nothing is added.
    out.append(pattern, i);
    return out;
}

} // namespace KestrelUtil
