#pragma once
// Readable names for the cases of parameterised tests: the test list shows
// "Faults/SceneErrorTest.Fails/UnknownProperty" instead of the case's raw bytes.

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

// The text with every run of other characters than letters and digits as one underscore
// ("wait 1.5" -> "wait_1_5"); "empty" for a text without letters or digits.
inline std::string CaseName(std::string_view text) {
    std::string name;
    for (unsigned char c : text) {
        if (std::isalnum(c))
            name.push_back(char(c));
        else if (!name.empty() && name.back() != '_')
            name.push_back('_');
    }
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "empty" : name;
}

// For case tables whose entries carry a `name`.
template <class Case> std::string NameOfCase(const testing::TestParamInfo<Case>& info) {
    return CaseName(info.param.name);
}
