#pragma once
// Anonymous sign-ups and token refreshes, kept in the store with their expiry so they outlive
// a restart of the server (or another server process answers them).

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "Store.h"

namespace FindletBackend {

class SignIns {
public:
    static constexpr long long kIdTokenSeconds = 3600;
    static constexpr long long kRefreshTokenSeconds = 60LL * 24 * 3600;

    explicit SignIns(Store& store) : store_(store) {}

    struct Tokens {
        std::string idToken, refreshToken, uid;
    };
    // A new anonymous user; nullopt when the store failed.
    std::optional<Tokens> SignUp();
    // A new id token for a refresh token, which lives on; nullopt when the refresh token is
    // unknown or expired (`failed` says whether the store failed instead).
    std::optional<Tokens> Refresh(const std::string& refreshToken, bool& failed);
    // The user of an id token; "" when it is no live id token, nullopt when the store failed.
    std::optional<std::string> UserOf(const std::string& idToken);

private:
    static long long Now();
    void ForgetExpiredNowAndThen(long long now);

    Store& store_;
    std::mutex sweepMutex_;
    long long lastSweep_ = 0;
};

} // namespace FindletBackend
