#pragma once
// Where Platform::Analytics sends events, supplied by the frontend (on the desktop, a recorder
// that scenario scripts print). Without one, events are dropped.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/Analytics.h"

namespace Platform::Core {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

    static void Install(std::unique_ptr<AnalyticsSink> sink);
    static AnalyticsSink* Current();
};

} // namespace Platform::Core
