#pragma once
// Upper-casing of interface texts (dialog titles) in UTF-8. The interface languages need only
// Latin letters with their accents; other scripts have no case and pass through unchanged.

#include <string>
#include <string_view>

namespace App {

class TextCase {
public:
    static std::string ToUpper(std::string_view utf8);
};

} // namespace App
