/*
 * Keeps the run's choices in one process-wide set of strings, each empty until its setter replaces
 * it.
 */
#include "platform/BuildSettings.h"

namespace Platform {

namespace {
struct Values {
    std::string market;
    std::string backend;
    std::string errorWebhook;
};
// Built on the first call, so even another file's static initialiser finds it constructed.
Values& values() {
    static Values v;
    return v;
}
} // namespace

const std::string& BuildSettings::Market() {
    return values().market;
}
void BuildSettings::SetMarket(std::string market) {
    values().market = std::move(market);
}

const std::string& BuildSettings::Backend() {
    return values().backend;
}
void BuildSettings::SetBackend(std::string backend) {
    values().backend = std::move(backend);
}

const std::string& BuildSettings::ErrorWebhook() {
    return values().errorWebhook;
}
// A reference taken earlier from ErrorWebhook() reads the new text afterwards.
void BuildSettings::SetErrorWebhook(std::string url) {
    values().errorWebhook = std::move(url);
}

} // namespace Platform
