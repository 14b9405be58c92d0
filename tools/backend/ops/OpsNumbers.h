#pragma once
// The game's numbers for its operators, computed from what devices sent: analytics batches
// (/collect) and error reports (/webhook). Pure: the caller hands in the kept arrivals.

#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace FindletOps {

using Json = nlohmann::ordered_json;

// One analytics batch as it arrived: the sending device and its events, each
// {"name", "params", "time"} with the device's local "yyyy-MM-dd HH:mm:ss".
struct AnalyticsArrival {
    std::time_t arrived = 0;
    std::string device;
    Json events = Json::array();
};

// One error report: the condition and call-stack texts of its two attachments.
struct ErrorArrival {
    std::time_t arrived = 0;
    std::string condition;
    std::string stack;
};

// {"activeDevices": [{"day", "devices"}],
//  "funnel": [{"grid", "started", "cleared", "mission"}],
//  "coins": {"days": [...], "earned": [{"source", "perDay", "total"}], "spent": [...]},
//  "rewardedVideos": [{"placement", "count"}],
//  "errors": [{"condition", "stack", "count", "first", "last"}]}
// Days are the devices' own calendar days (the arrival's day for an event without a readable
// time); arrivals are taken in the order given, which is the order they came in.
Json ComputeNumbers(const std::vector<AnalyticsArrival>& analytics,
                    const std::vector<ErrorArrival>& errors);

// The same numbers as plain text, for a terminal.
std::string NumbersText(const Json& numbers);

} // namespace FindletOps
