#pragma once
// Numbered placeholders in interface texts: "Day {0}", "{0:00}:{1:00}". The patterns come from
// the locale table, so a malformed one must never throw or read past its values.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace KestrelUtil {

class TextFormat {
public:
    // Replaces {N} with the N-th value and {N:00} with it padded with zeros to the width of the
    // zeros. A placeholder without a value, or any other brace, stays as written.
    static std::string Format(std::string_view pattern, std::initializer_list<int64_t> values);
};

} // namespace KestrelUtil
