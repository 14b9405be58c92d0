#include "platform/Analytics.h"

#include "platform/core/AnalyticsSink.h"
#include "platform/core/EngineCore.h"

namespace Platform {

namespace Core {
namespace {
struct SinkSlot {
    std::unique_ptr<AnalyticsSink> sink;
};

std::unique_ptr<AnalyticsSink>* Slot() {
    auto* engine = EngineCore::Get();
    return engine ? &engine->Module<SinkSlot>().sink : nullptr;
}
} // namespace

void AnalyticsSink::Install(std::unique_ptr<AnalyticsSink> sink) {
    if (auto* slot = Slot()) *slot = std::move(sink);
}

AnalyticsSink* AnalyticsSink::Current() {
    auto* slot = Slot();
    return slot ? slot->get() : nullptr;
}
} // namespace Core

void Analytics::LogEvent(std::string_view name) {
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
