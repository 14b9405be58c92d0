#pragma once
// Choices the frontend makes for the whole run from its command line (the market a build is
// made for, how the online backend's dependency check answers), read by the game's settings.

#include <string>

namespace Platform {

class BuildSettings {
public:
    // "korea", "global" or "japan"; empty when the command line did not choose one.
    static const std::string& Market();
    static void SetMarket(std::string market);

    // "available" or "unavailable"; empty when the command line did not choose.
    static const std::string& Backend();
    static void SetBackend(std::string backend);

    // The chat webhook that error reports are posted to, from the run's settings file; empty
    // sends none. It holds the webhook's secret: never log it or build it into the program.
    static const std::string& ErrorWebhook();
    static void SetErrorWebhook(std::string url);
};

} // namespace Platform
