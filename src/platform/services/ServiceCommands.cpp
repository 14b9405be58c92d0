#include "platform/services/ServiceCommands.h"

#include "platform/ScriptCommands.h"
#include "platform/WebRequest.h"
#include "platform/services/AnalyticsUploader.h"

namespace Platform::Services {

void InstallAnalytics(const BackendSettings& settings) {
    Core::AnalyticsSink::Install(std::make_unique<AnalyticsUploader>(settings.analyticsUrl));
}

void RegisterServiceCommands() {
    ScriptCommands::AddCommand(
        "net",
        {"net online|offline", {ScriptCommands::Param::OneOf("STATE", {"online", "offline"})}},
        [](const ScriptCommands::Args& args, ScriptHost&) {
            WebRequests::SetOnline(args[0] == "online");
        });
    ScriptCommands::AddPrint("requests", {"print requests"}, [](const ScriptCommands::Args&) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (auto& r : WebRequests::TakeRecords())
            list.push_back({{"method", r.method}, {"url", r.url}, {"body", r.body}});
        return nlohmann::ordered_json{{"requests", list}};
    });
    ScriptCommands::AddPrint("events", {"print events"}, [](const ScriptCommands::Args&) {
        auto* uploader = dynamic_cast<AnalyticsUploader*>(Core::AnalyticsSink::Current());
        auto events = uploader ? uploader->TakeRecorded() : std::vector<nlohmann::ordered_json>{};
        return nlohmann::ordered_json{{"events", events}};
    });
}

} // namespace Platform::Services
