#pragma once
// Numbers in printed JSON are rounded to a few decimals, so that expected output files do not
// depend on the last bits of float arithmetic (compilers, sanitizers, optimisation levels).

#include <nlohmann/json.hpp>

namespace Platform::Headless {

double RoundTo(double value, int decimals); // never gives -0
// A copy with every floating-point number rounded; integers, texts and structure unchanged.
nlohmann::ordered_json RoundFloats(const nlohmann::ordered_json& value, int decimals = 2);

} // namespace Platform::Headless
