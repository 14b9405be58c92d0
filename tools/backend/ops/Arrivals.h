#pragma once
// What devices send to /collect (analytics batches) and /webhook (error reports), read into the
// records the numbers are made of, and the one-line JSON form they are kept in. Both are
// outside input: anything that is not what the game sends is refused.

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <variant>

#include "OpsNumbers.h"

namespace FindletOps {

struct ArrivalLimits {
    long long maxAgeSeconds = 90LL * 24 * 60 * 60;
    size_t maxBytes = 256u << 20;
    size_t maxLineBytes = 256u << 10;     // a bigger batch is not one the game sends
    size_t maxReportTextBytes = 8u << 10; // each of a report's two texts is cut to this
};

using Arrival = std::variant<AnalyticsArrival, ErrorArrival>;

// {"device", "events": [{"name", "params", "time"}, ...]}; events without a name are left out.
std::optional<Arrival> ReadAnalyticsBatch(const Json& batch, std::time_t now,
                                          const ArrivalLimits& limits);
// {"text", "attachments": [{"text": condition}, {"text": call stack}]}, as the game posts it.
std::optional<Arrival> ReadErrorReport(const std::string& body, std::time_t now,
                                       const ArrivalLimits& limits);

std::string ArrivalLine(const Arrival& arrival);
std::optional<Arrival> ArrivalFromLine(const std::string& line);
std::time_t ArrivedAt(const Arrival& arrival);

} // namespace FindletOps
