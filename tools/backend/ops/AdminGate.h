#pragma once
// The admin key at the door of the operators' routes: taken from "Authorization: Bearer KEY"
// or the "auth" query parameter, compared in constant time, refused with one answer whatever
// was wrong, and an address that keeps sending wrong keys is shut out for a while.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include <httplib.h>

namespace FindletOps {

class AdminGate {
public:
    // key: the admin key; empty refuses everyone (no key set on this server).
    explicit AdminGate(std::string key) : key_(std::move(key)) {}

    // True when the request carries the key; otherwise the refusal is already in response.
    bool Allow(const httplib::Request& request, httplib::Response& response);

    static constexpr int kFreeWrongKeys = 5;       // per address before the shut-out starts
    static constexpr int kMaxShutOutSeconds = 300; // doubling from 1 s up to this

private:
    using Clock = std::chrono::steady_clock;
    struct Address {
        int wrong = 0;
        Clock::time_point shutUntil{};
        Clock::time_point lastWrong{};
    };
    bool Matches(const std::string& given) const;

    std::string key_;
    std::mutex mutex_;
    std::unordered_map<std::string, Address> addresses_;
};

} // namespace FindletOps
