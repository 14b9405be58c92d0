#pragma once
// The admin key: a setting (a key file or FINDLET_ADMIN_KEY), never part of the program.
// Clients send it as "Authorization: Bearer KEY" (the database's REST form also takes it as
// "auth=KEY"). It is compared in constant time and never logged; repeated wrong credentials
// from one address are answered ever more slowly, up to a bound.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>

namespace FindletBackend {

class AdminAuth {
public:
    // The key from the file when one is named, else from FINDLET_ADMIN_KEY; "" when neither
    // is set (every admin check then refuses). nullopt with a reason when the file cannot be
    // read or holds no key.
    static std::optional<std::string> LoadKey(const std::string& file, std::string& error);

    explicit AdminAuth(std::string key) : key_(std::move(key)) {}
    bool HasKey() const { return !key_.empty(); }

    // The credential a request presents: the bearer token, else (when `queryToo`) "auth=".
    static std::string Credential(const httplib::Request& request, bool queryToo);
    // Whether the text is the admin key (a device token never is).
    bool IsKey(const std::string& credential) const;

    // For the admin routes: true when the request carries the key; otherwise it has been
    // answered 401, the same for a missing and a wrong key, after the address's delay.
    bool Check(const httplib::Request& request, httplib::Response& response);

    // A refused credential from this address: waits out its delay, which grows with the
    // refusals of the last quarter hour. Answering stays the caller's.
    void Refused(const std::string& address);
    std::chrono::milliseconds DelayFor(const std::string& address);
    // The delay after this many recent refusals: none for the first few, then doubling.
    static std::chrono::milliseconds DelayAfter(int refusals);

    static constexpr int kFreeFailures = 3;
    static constexpr std::chrono::milliseconds kFirstDelay{100}, kMaxDelay{3000};

private:
    struct Failures {
        int count = 0;
        std::chrono::steady_clock::time_point last;
    };
    std::string key_;
    std::mutex mutex_;
    std::map<std::string, Failures> failures_;
};

} // namespace FindletBackend
