/*
 * Records analytics events in memory as JSON and hands them over in one go when the script command
 * asks. LogEvent fills the queue while collection is on and TakeEvents empties it. Until Install
 * has put a recorder in place, the command answers with an empty list.
 */
#include "platform/services/AnalyticsRecorder.h"

#include "platform/ScriptCommands.h"

namespace Platform::Services {

using Json = nlohmann::ordered_json;

AnalyticsRecorder& AnalyticsRecorder::Install() {
    auto sink = std::make_unique<AnalyticsRecorder>();
    // Taken before the move: moving the pointer leaves the object where it is, so the reference
    // stays valid while the sink is held.
    AnalyticsRecorder& installed = *sink;
    Core::AnalyticsSink::Install(std::move(sink));
    return installed;
}

AnalyticsRecorder* AnalyticsRecorder::Current() {
    // Null when the installed sink is of another type, so callers must check.
    return dynamic_cast<AnalyticsRecorder*>(Core::AnalyticsSink::Current());
}

void AnalyticsRecorder::LogEvent(std::string_view name,
                                 std::vector<AnalyticsParameter> parameters) {
    if (!collecting_) return;
    Json params = Json::object();
    for (auto& p : parameters)
        std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
    // With 10000 events kept, the oldest goes before the new one enters.
    if (events_.size() >= kMaxKept) events_.pop_front();
    events_.push_back(Json{{"name", std::string(name)}, {"params", std::move(params)}});
}

void AnalyticsRecorder::SetUserProperty(std::string_view name, std::string_view value) {
    userProperties_[std::string(name)] = std::string(value);
}

Json AnalyticsRecorder::TakeEvents() {
    Json list = Json::array();
    for (auto& event : events_)
        list.push_back(std::move(event));
    events_.clear();
    return list;
}

void AnalyticsRecorder::RegisterCommands() {
    ScriptCommands::AddPrint("events", "print events", 0, 0, [](const ScriptCommands::Args&) {
        AnalyticsRecorder* recorder = Current();
        return Json{{"events", recorder ? recorder->TakeEvents() : Json::array()}};
    });
}

} // namespace Platform::Services
