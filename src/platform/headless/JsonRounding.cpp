/*
 * Rounds single numbers and whole JSON trees, walking arrays and objects recursively.
 */
#include "platform/headless/JsonRounding.h"

#include <cmath>

namespace Platform::Headless {

double RoundTo(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    double scale = std::pow(10.0, decimals);
    // Halves round away from zero: 0.125 to 2 decimals goes through 12.5 and 13 to 0.13.
    return std::round(value * scale) / scale + 0.0; // + 0.0 turns -0 into 0
}

nlohmann::ordered_json RoundFloats(const nlohmann::ordered_json& value, int decimals) {
    // Only floats are touched; an integer falls through to the next line and keeps its type.
    if (value.is_number_float()) return RoundTo(value.get<double>(), decimals);
    if (!value.is_structured()) return value;
    nlohmann::ordered_json out =
        value.is_array() ? nlohmann::ordered_json::array() : nlohmann::ordered_json::object();
    if (value.is_array())
        for (auto& item : value)
            out.push_back(RoundFloats(item, decimals));
    else
        for (auto& [key, item] : value.items())
            out[key] = RoundFloats(item, decimals);
    return out;
}

} // namespace Platform::Headless
