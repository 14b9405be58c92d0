/*
 * Issues id and refresh tokens to anonymous users and finds the user of an id token. The store
 * receives hashes of the tokens, and the kind saved with each keeps a refresh token from passing
 * as an id token.
 */
#include "SignIns.h"

#include "Secrets.h"

namespace FindletBackend {

long long SignIns::Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void SignIns::ForgetExpiredNowAndThen(long long now) {
    {
        std::lock_guard lock(sweepMutex_);
        // With lastSweep_ at 1000, a call at 1059 returns and one at 1060 sweeps. Setting the time
        // under the lock lets one of several simultaneous callers do the delete.
        if (now - lastSweep_ < 60) return;
        lastSweep_ = now;
    }
    store_.ForgetExpiredTokens(now);
}

std::optional<SignIns::Tokens> SignIns::SignUp() {
    long long now = Now();
    ForgetExpiredNowAndThen(now);
    // The user id is public (it binds devices); only the tokens are secrets.
    Tokens tokens{RandomToken(), RandomToken(), RandomToken().substr(0, 28)};
    if (!store_.SaveTokens(
            {{Sha256Hex(tokens.idToken), tokens.uid, "id", now + kIdTokenSeconds},
             {Sha256Hex(tokens.refreshToken), tokens.uid, "refresh", now + kRefreshTokenSeconds}}))
        return std::nullopt;
    return tokens;
}

std::optional<SignIns::Tokens> SignIns::Refresh(const std::string& refreshToken, bool& failed) {
    long long now = Now();
    failed = false;
    std::string hash = Sha256Hex(refreshToken);
    auto uid = store_.TokenUser(hash, "refresh", now);
    if (!uid || uid->empty()) {
        // nullopt means that the store failed, an empty uid that the token is unknown or expired.
        failed = !uid;
        return std::nullopt;
    }
    Tokens tokens{RandomToken(), refreshToken, *uid};
    if (!store_.ExtendToken(hash, now + kRefreshTokenSeconds) ||
        !store_.SaveTokens({{Sha256Hex(tokens.idToken), *uid, "id", now + kIdTokenSeconds}})) {
        failed = true;
        return std::nullopt;
    }
    return tokens;
}

std::optional<std::string> SignIns::UserOf(const std::string& idToken) {
    // An empty token gets the same answer as an unknown one, without a query.
    if (idToken.empty()) return std::string();
    return store_.TokenUser(Sha256Hex(idToken), "id", Now());
}

} // namespace FindletBackend
