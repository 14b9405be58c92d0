/*
 * Decides per client address whether a request may pass, with the addresses kept in one map under
 * a mutex. Allow first turns away an address that is shut out, without looking at its key, then
 * compares the key, and only then counts a wrong one. A right key wipes the address's record.
 */
#include "AdminGate.h"

#include <algorithm>

namespace FindletOps {

namespace {

constexpr size_t kMaxAddresses = 10000; // remembered addresses; the quietest are forgotten
constexpr auto kForgetAfter = std::chrono::minutes(15);

std::string GivenKey(const httplib::Request& request) {
    std::string header = request.get_header_value("Authorization");
    const std::string bearer = "Bearer ";
    if (header.rfind(bearer, 0) == 0) return header.substr(bearer.size());
    return request.get_param_value("auth");
}

// The message goes into the JSON unescaped, so it must hold no quotes or backslashes.
void Refuse(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content("{\"error\": \"" + message + "\"}", "application/json");
}

} // namespace

bool AdminGate::Matches(const std::string& given) const {
    // Every byte of the stored key is looked at whatever the given key holds, so the time taken
    // tells nothing about how much of it was right.
    unsigned char difference = key_.size() == given.size() ? 0 : 1;
    for (size_t i = 0; i < key_.size(); ++i)
        difference |= static_cast<unsigned char>(key_[i] ^ (i < given.size() ? given[i] : 0));
    return difference == 0;
}

bool AdminGate::Allow(const httplib::Request& request, httplib::Response& response) {
    auto now = Clock::now();
    std::lock_guard lock(mutex_);
    auto found = addresses_.find(request.remote_addr);
    if (found != addresses_.end() && found->second.shutUntil > now) {
        // Rounded up, so a client told to wait never reads 0 seconds.
        auto wait = std::chrono::ceil<std::chrono::seconds>(found->second.shutUntil - now);
        response.set_header("Retry-After", std::to_string(wait.count()));
        Refuse(response, 429, "Too many wrong keys; try again later");
        return false;
    }
    // An empty stored key would match a request that gives none, hence the check before Matches.
    if (!key_.empty() && Matches(GivenKey(request))) {
        if (found != addresses_.end()) addresses_.erase(found);
        return true;
    }
    if (addresses_.size() >= kMaxAddresses) {
        std::erase_if(addresses_, [&](auto& entry) {
            return entry.second.shutUntil <= now && now - entry.second.lastWrong > kForgetAfter;
        });
        // Keeps the map within its bound when no entry was old enough to go. The erasures may
        // invalidate found, which is not used from here on.
        if (addresses_.size() >= kMaxAddresses) addresses_.erase(addresses_.begin());
    }
    Address& address = addresses_[request.remote_addr];
    if (now - address.lastWrong > kForgetAfter) address.wrong = 0;
    address.lastWrong = now;
    if (++address.wrong > kFreeWrongKeys) {
        // The sixth wrong key shuts the address out for 1 s, the seventh for 2 s, the fourteenth
        // for 256 s; the fifteenth would give 512 and is cut to 300. The inner min keeps the shift
        // small however high the count goes.
        int seconds =
            std::min(kMaxShutOutSeconds, 1 << std::min(address.wrong - kFreeWrongKeys - 1, 9));
        address.shutUntil = now + std::chrono::seconds(seconds);
    }
    Refuse(response, 401, "Permission denied");
    return false;
}

} // namespace FindletOps
