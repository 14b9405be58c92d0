#include "platform/services/AnalyticsUploader.h"

#include <variant>

#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"

namespace Platform::Services {

AnalyticsUploader::~AnalyticsUploader() {
    // Nothing can be sent any more; the file keeps what the endpoint would have had.
    if (!pending_.empty()) {
        // An empty endpoint steers Flush into its file branch.
        endpoint_.clear();
        Flush();
    }
}

void AnalyticsUploader::LogEvent(std::string_view name,
                                 std::vector<AnalyticsParameter> parameters) {
    if (!collecting_) return;
    Json params = Json::object();
    for (auto& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    recorded_.push_back({{"name", name}, {"params", params}});
    // The age of a batch is that of its oldest event, so the clock is read just when the queue
    // goes from empty to one.
    if (pending_.empty()) firstPendingAt_ = Time::realtimeAsDouble();
    pending_.push_back({{"name", name}, {"params", params}, {"time", Time::Now().ToString()}});
    // The age is tested as events arrive: with 3 queued and the first 10 seconds old, the next
    // event sends all 4.
    if (endpoint_.empty() || pending_.size() >= kBatch ||
        Time::realtimeAsDouble() - firstPendingAt_ >= kMaxWaitSeconds)
        Flush();
}

void AnalyticsUploader::SetUserProperty(std::string_view name, std::string_view value) {
    userProperties_[std::string(name)] = value;
}

void AnalyticsUploader::Flush() {
    if (pending_.empty()) return;
    Json events = Json(std::move(pending_));
    pending_.clear();
    auto dump = [](const Json& j) {
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    if (endpoint_.empty()) {
        // Appended, as a log is; no data folder (before an engine) means nowhere to keep them.
        if (FileSystem::DataFolder().empty()) return;
        std::string lines;
        for (auto& event : events)
            lines += dump(event) + '\n';
        if (!FileSystem::AppendToLog(FileSystem::DataPath(kFileName), lines, kFileLimit))
            Platform::Log::Warning(std::string("Analytics: cannot append to ") + kFileName);
        return;
    }
    WebRequest request;
    request.method = "POST";
    request.url = endpoint_;
    request.headers.push_back({"Content-Type", "application/json"});
    // The device, as the database keys it (no dashes), so that the operators can count
    // devices active per day.
    std::string device = Device::UniqueIdentifier();
    std::erase(device, '-');
    request.body =
        dump({{"device", device}, {"user_properties", userProperties_}, {"events", events}});
    request.maxResponseBytes = 16 << 10;
    WebRequests::Send(std::move(request), [count = events.size()](const WebResponse& r) {
        // Events are best effort: a lost batch is logged, not retried.
        if (!r.Succeeded())
            Platform::Log::Warning("Analytics: a batch of " + std::to_string(count) +
                                   " events was not taken (" + r.Describe() + ")");
    });
}

std::vector<AnalyticsUploader::Json> AnalyticsUploader::TakeRecorded() {
    return std::exchange(recorded_, {});
}

} // namespace Platform::Services
