/*
 * Checks what devices send and reduces it to typed records, and turns records into one-line JSON
 * and back. The two Read functions take outside input and apply the limits; ArrivalLine writes the
 * stored form and ArrivalFromLine accepts just that form. Nothing is shared between calls, and
 * nullopt means that the input was refused.
 */
#include "Arrivals.h"

namespace FindletOps {

namespace {

// A text cut to at most limit bytes, never inside a UTF-8 sequence.
std::string Cut(std::string text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    // Steps back while the first dropped byte continues a character, so the cut falls in front of
    // that character's lead byte. The ellipsis then comes on top of limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text + "…";
}

std::string Dump(const Json& json) {
    // Without indent and with line breaks escaped, the result is one line; invalid UTF-8 is
    // replaced instead of raising an exception.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsString(const Json& object, const char* key) {
    // contains must come before the lookup, because operator[] on a const object requires the key
    // to exist.
    return object.is_object() && object.contains(key) && object[key].is_string();
}

} // namespace

std::optional<Arrival> ReadAnalyticsBatch(const Json& batch, std::time_t now,
                                          const ArrivalLimits& limits) {
    if (!batch.is_object() || !batch.contains("events") || !batch["events"].is_array())
        return std::nullopt;
    AnalyticsArrival arrival;
    arrival.arrived = now;
    if (IsString(batch, "device")) arrival.device = Cut(batch["device"].get<std::string>(), 64);
    for (auto& event : batch["events"]) {
        if (!IsString(event, "name")) continue;
        // Copies the known members one by one, so anything else in the event is not stored.
        Json kept = {{"name", event["name"]}};
        if (event.contains("params") && event["params"].is_object())
            kept["params"] = event["params"];
        if (IsString(event, "time")) kept["time"] = event["time"];
        arrival.events.push_back(std::move(kept));
    }
    // Covers both an empty list and one where no event had a name.
    if (arrival.events.empty()) return std::nullopt;
    Arrival result = std::move(arrival);
    // Measures the full line as it would be stored, device and kind included, after the unknown
    // members are gone.
    if (ArrivalLine(result).size() > limits.maxLineBytes) return std::nullopt;
    return result;
}

std::optional<Arrival> ReadErrorReport(const std::string& body, std::time_t now,
                                       const ArrivalLimits& limits) {
    Json json = Json::parse(body, nullptr, false);
    // A body that does not parse gives a discarded value, which fails the object test.
    if (!json.is_object() || !json.contains("attachments") || !json["attachments"].is_array() ||
        json["attachments"].size() != 2)
        return std::nullopt;
    // Position decides: the first attachment is the condition, the second the call stack.
    const Json& items = json["attachments"];
    if (!IsString(items[0], "text") || !IsString(items[1], "text")) return std::nullopt;
    return ErrorArrival{now, Cut(items[0]["text"].get<std::string>(), limits.maxReportTextBytes),
                        Cut(items[1]["text"].get<std::string>(), limits.maxReportTextBytes)};
}

std::time_t ArrivedAt(const Arrival& arrival) {
    return std::visit([](auto& a) { return a.arrived; }, arrival);
}

std::string ArrivalLine(const Arrival& arrival) {
    if (auto* batch = std::get_if<AnalyticsArrival>(&arrival))
        return Dump({{"kind", "analytics"},
                     {"arrived", batch->arrived},
                     {"device", batch->device},
                     {"events", batch->events}});
    auto& report = std::get<ErrorArrival>(arrival);
    return Dump({{"kind", "error"},
                 {"arrived", report.arrived},
                 {"condition", report.condition},
                 {"stack", report.stack}});
}

std::optional<Arrival> ArrivalFromLine(const std::string& line) {
    Json json = Json::parse(line, nullptr, false);
    // Types are checked before each get, which would throw on a mismatch; a fractional arrival
    // time is refused.
    if (!json.is_object() || !json.contains("arrived") || !json["arrived"].is_number_integer())
        return std::nullopt;
    std::time_t arrived = json["arrived"].get<std::time_t>();
    if (IsString(json, "kind") && json["kind"] == "analytics" && json.contains("events") &&
        json["events"].is_array() && IsString(json, "device"))
        return AnalyticsArrival{arrived, json["device"].get<std::string>(), json["events"]};
    if (IsString(json, "kind") && json["kind"] == "error" && IsString(json, "condition") &&
        IsString(json, "stack"))
        return ErrorArrival{arrived, json["condition"].get<std::string>(),
                            json["stack"].get<std::string>()};
    return std::nullopt;
}

} // namespace FindletOps
