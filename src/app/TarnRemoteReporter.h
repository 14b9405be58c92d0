#pragma once
// Posts the game's errors and exceptions to the team's chat webhook, once per distinct call
// stack per run. The address comes from the run's settings only and is never logged. A burst
// of new faults cannot flood the network: at most kMaxInFlight posts are open at a time, and
// the rest are dropped and counted in one warning once the posts in flight have answered.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>

namespace App {

class TarnRemoteReporter {
public:
    static constexpr int kMaxInFlight = 2;

    // productName and version appear in every message; os is the platform tag.
    TarnRemoteReporter(std::string remoteUrl, std::string productName, std::string version,
                       std::string os = "aos");

    void SendToRemote(const std::string& inCondition, const std::string& inStackTrace);

    // The JSON body of one message, UTF-8.
    std::string MessageBody(const std::string& condition, const std::string& stackTrace) const;
    // Secrets that a log line may carry (the query of an address: tokens, keys) blanked.
    static std::string Scrub(std::string text);
    // An address a report may go to: https, or plain http to this machine.
    static bool AcceptableUrl(const std::string& url);

    bool Enabled() const { return !RemoteUrl.empty(); }
    int InFlight() const { return _inFlight; }

private:
    void OnPostDone();

    std::string RemoteUrl;
    std::unordered_set<size_t> reportHashValue;
    std::string _productName;
    std::string _version;
    std::string os;
    int _inFlight = 0;
    int _dropped = 0;
    // Answers that arrive after the reporter is gone find this expired.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace App
