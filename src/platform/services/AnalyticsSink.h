#pragma once
// Where analytics events go: in batches to a collection endpoint, or as JSON lines to a file in
// the data folder when none is set. Also keeps what was logged for the headless `print events`.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Services {

class AnalyticsSink {
public:
    using Json = nlohmann::ordered_json;

    std::string endpoint;   // empty: the file
    bool collecting = true; // the app turns it off when the player opts out

    void Log(const std::string& name, Json params);
    void SetUserProperty(const std::string& name, const std::string& value);
    void Flush();
    std::vector<Json> TakeRecorded();

    static constexpr size_t kBatch = 20;
    static constexpr const char* kFileName = "analytics.jsonl";

private:
    std::vector<Json> pending_;
    std::vector<Json> recorded_;
    Json userProperties_ = Json::object();
};

// The process's sink, as the backend uses it.
AnalyticsSink& SharedAnalytics();

} // namespace Platform::Services
