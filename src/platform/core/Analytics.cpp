/*
 * Passes analytics calls to the sink held in one process-wide slot, and drops them while the slot
 * is empty. The sink is read on each call, so events logged before Install are lost, not kept for
 * later.
 */
#include "platform/Analytics.h"

#include "platform/core/AnalyticsSink.h"

namespace Platform {

namespace Core {
namespace {
std::unique_ptr<AnalyticsSink>& Slot() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}
} // namespace

void AnalyticsSink::Install(std::unique_ptr<AnalyticsSink> sink) {
    Slot() = std::move(sink);
}

AnalyticsSink* AnalyticsSink::Current() {
    return Slot().get();
}
} // namespace Core

void Analytics::LogEvent(std::string_view name) {
    // The empty list selects the two-argument overload, so both forms reach the sink by one path.
    LogEvent(name, {});
}

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    if (auto* sink = Core::AnalyticsSink::Current()) sink->LogEvent(name, std::move(parameters));
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    if (auto* sink = Core::AnalyticsSink::Current()) sink->SetAnalyticsCollectionEnabled(enabled);
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (auto* sink = Core::AnalyticsSink::Current()) sink->SetUserProperty(name, value);
}

} // namespace Platform
