#pragma once
// The desktop's analytics service: keeps the events sent since the last `print events`, a
// bounded number, so that a long session in the window does not grow without end.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AnalyticsSink.h"

namespace Platform::Services {

class AnalyticsRecorder : public Core::AnalyticsSink {
public:
    static constexpr size_t kMaxKept = 10000;

    static AnalyticsRecorder& Install();
    static AnalyticsRecorder* Current();
    // `print events`: {"events": [{"name", "params"}]} since the last print.
    static void RegisterCommands();

    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override;

    // The events since the last call, oldest first; the record starts afresh.
    nlohmann::ordered_json TakeEvents();

private:
    std::deque<nlohmann::ordered_json> events_;
    nlohmann::ordered_json userProperties_ = nlohmann::ordered_json::object();
    bool collecting_ = true;
};

} // namespace Platform::Services
