#pragma once
// Where analytics events go on the desktop: in batches to a collection endpoint, or as JSON
// lines to a file in the data folder when none is set. Keeps what was logged for the headless
// `print events`.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AnalyticsSink.h"

namespace Platform::Services {

class AnalyticsUploader : public Core::AnalyticsSink {
public:
    using Json = nlohmann::ordered_json;

    // endpoint: the collection address; empty writes the file.
    explicit AnalyticsUploader(std::string endpoint) : endpoint_(std::move(endpoint)) {}
    ~AnalyticsUploader() override;

    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override;

    void Flush();
    // Events logged since the last call, as {"name", "params"}.
    std::vector<Json> TakeRecorded();

    static constexpr size_t kBatch = 20;
    static constexpr double kMaxWaitSeconds = 10; // a batch never waits longer than this
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kFileLimit = 4 << 20; // then the file before it is kept beside it

private:
    std::string endpoint_;
    bool collecting_ = true; // the app switches it with the player's consent
    std::vector<Json> pending_;
    double firstPendingAt_ = 0;
    std::vector<Json> recorded_;
    Json userProperties_ = Json::object();
};

} // namespace Platform::Services
