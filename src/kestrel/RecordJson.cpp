/*
 * Turns JSON members and number texts into plain values without throwing on bad input. The
 * converters take a pointer that is null for a missing member, and missing, mistyped or
 * out-of-range values end as blanks, so one bad member does not stop a record from being read.
 */
#include "kestrel/RecordJson.h"

namespace KestrelUtil {

namespace {
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

std::string RecordJson::Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> RecordJson::Parse(std::string_view text) {
    // The last argument turns exceptions off; a syntax error then yields a discarded value, which
    // is tested next.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

std::optional<int32_t> RecordJson::ParseDecimal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one above the int32 maximum so that "-2147483648" gets through; the same
        // digits without a minus fail after the loop. Checking at every digit also keeps long
        // inputs from overflowing value.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return int32_t(value);
}

int32_t RecordJson::IntOf(const Json* m) {
    if (!m) return 0;
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // The library counts unsigned numbers as integers too. They are handled separately because a
    // value above the int64 maximum would turn negative in this conversion.
    if (m->is_number_integer() && !m->is_number_unsigned()) {
        int64_t v = m->get<int64_t>();
        return v >= kMin && v <= kMax ? int32_t(v) : 0;
    }
    if (m->is_number_unsigned()) {
        uint64_t v = m->get<uint64_t>();
        return v <= uint64_t(kMax) ? int32_t(v) : 0;
    }
    if (m->is_number_float()) {
        // The fraction is cut off before the range check, so -1.9 becomes -1 and 2147483647.5
        // still fits.
        double v = std::trunc(m->get<double>());
        return std::isfinite(v) && v >= double(kMin) && v <= double(kMax) ? int32_t(v) : 0;
    }
    return 0;
}

std::string RecordJson::TextOf(const Json* m) {
    if (!m) return {};
    if (m->is_string()) return m->get<std::string>();
    if (m->is_number() || m->is_boolean()) return Dump(*m);
    return {};
}

void RecordJson::ReadValue(const Json* m, float& out) {
    double v = m && m->is_number() ? m->get<double>() : 0.0;
    // The range is checked first because converting a double that float cannot hold is undefined
    // behaviour.
    out = std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max()) ? float(v)
                                                                                        : 0.0f;
}

void RecordJson::ReadValue(const Json* m, std::vector<int32_t>& out) {
    out.clear();
    if (!m || !m->is_array()) return;
    out.reserve(m->size());
    // Elements that are not usable numbers become 0 instead of being dropped, so positions are
    // kept: [1, "x", 3] reads as 1, 0, 3.
    for (const auto& element : *m)
        out.push_back(IntOf(&element));
}

} // namespace KestrelUtil
