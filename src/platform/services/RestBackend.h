#pragma once
// The backend over REST: anonymous sign-in with token refresh (and a new sign-in when the
// server no longer takes the token), and the realtime database's REST form (GET, PUT, DELETE
// of ROOT/<path>.json with the id token as "auth"). Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Backend.h"
#include "platform/WebRequest.h"

namespace Platform::Services {

class RestBackend {
public:
    BackendSettings settings;
    std::function<void()> onStateChanged;
    std::function<void(const std::string&)> onIdTokenChanged;

    void SignInAnonymously(Backend::TaskCallback done);
    const std::string& UserId() const { return userId_; }

    void Read(const DatabasePath& path, Backend::ReadCallback done);
    void Replace(const DatabasePath& path, std::string rawJson, Backend::TaskCallback done);
    void Remove(const DatabasePath& path, Backend::TaskCallback done);
    void ReadText(const DatabasePath& path, std::function<void(bool, const std::string&)> done);

    static constexpr size_t kMaxReplyBytes = 1 << 20;

    // The tokens of a sign-up or refresh reply; the lifetime falls back to an hour when the
    // reply gives none that is a positive whole number of seconds.
    struct TokenReply {
        std::string idToken, refreshToken, userId;
        double lifetimeSeconds = 3600;
    };
    // nullopt when the body is no JSON object or lacks the id token (or, for sign-up, the user).
    static std::optional<TokenReply> ParseSignInReply(std::string_view body);
    static std::optional<TokenReply> ParseRefreshReply(std::string_view body);
    // The node read by a GET; nullopt when the body is not JSON (cut off, or a foreign page).
    static std::optional<DataSnapshot> ParseReadReply(std::string key, std::string_view body);

private:
    // Runs `then` with a token that is not about to expire, refreshing it first when needed;
    // with an empty token when there is none (the server then refuses the request).
    void WithFreshToken(std::function<void()> then);
    // `then` learns whether a new id token came back.
    void Refresh(std::function<void(bool)> then);
    // After a 401 to a signed-in client (the server lost or ended its sign-in): the refresh
    // token first, which keeps the user, else a new anonymous sign-up.
    void SignInAgain(std::function<void()> then);
    // A 401 is answered by signing in again and sending once more, once.
    void Send(const std::string& method, const DatabasePath& path, std::string body,
              WebRequests::Callback done, bool again = false);
    void Limit(WebRequest& request) const; // the settings' time-outs
    void TakeTokens(const TokenReply& reply);

    std::string idToken_, refreshToken_, userId_;
    double expiresAt_ = 0; // real time since start-up
};

} // namespace Platform::Services
