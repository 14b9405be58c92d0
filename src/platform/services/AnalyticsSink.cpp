/*
 * Gathers events into batches and either posts them to the endpoint or appends them to a local
 * file. Log puts an event on two lists: one that Flush sends and empties, and one that
 * TakeRecorded hands over, so neither reader disturbs the other. The endpoint is looked at when a
 * batch is flushed, not when its events are logged.
 */
#include "platform/services/AnalyticsSink.h"

#include <fstream>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"

namespace Platform::Services {

void AnalyticsSink::Log(const std::string& name, Json params) {
    if (!collecting) return;
    // Parameters that are not a JSON object, such as null or an array, are replaced by an empty
    // object, so readers can rely on the shape.
    Json event = {{"name", name},
                  {"params", params.is_object() ? params : Json::object()},
                  {"time", Time::Now().ToString()}};
    // This copy has to be made before the event is moved into the pending list below.
    recorded_.push_back({{"name", name}, {"params", event["params"]}});
    pending_.push_back(std::move(event));
    if (pending_.size() >= kBatch) Flush();
}

void AnalyticsSink::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties_[name] = value;
}

void AnalyticsSink::Flush() {
    if (pending_.empty()) return;
    Json batch = {{"user_properties", userProperties_}, {"events", Json(std::move(pending_))}};
    pending_.clear();
    if (endpoint.empty()) {
        // The data folder's file, one event a line; appended, as a log is.
        std::ofstream out(FileSystem::DataPath(kFileName), std::ios::app | std::ios::binary);
        for (auto& event : batch["events"])
            out << event.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        if (!out) Platform::Log::Warning("Analytics: cannot append to " + std::string(kFileName));
        return;
    }
    WebRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = batch.dump(-1, ' ', false, Json::error_handler_t::replace);
    request.maxResponseBytes = 16 << 10;
    // The count is captured by value because the batch is gone by the time the answer comes.
    WebRequests::Send(std::move(request), [count = batch["events"].size()](const WebResponse& r) {
        // Events are best effort: a lost batch is logged, not retried.
        if (!r.Succeeded())
            Platform::Log::Warning("Analytics: a batch of " + std::to_string(count) +
                                   " events was not taken (" + r.Describe() + ")");
    });
}

std::vector<AnalyticsSink::Json> AnalyticsSink::TakeRecorded() {
    return std::exchange(recorded_, {});
}

} // namespace Platform::Services
