#pragma once
// The backend over REST: anonymous sign-in with token refresh (and a new sign-in when the
// server no longer takes the token), kept in the data folder across starts, and the realtime
// database's REST form (GET, PUT, DELETE of ROOT/<path>.json with the id token as "auth").
// Main thread only.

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

    // With a sign-in kept from an earlier start, refreshes it (the same user, so the same
    // device binding on the server); signs up anew only when there is none, it is damaged, or
    // the server refuses its refresh token.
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

    // The sign-in kept in the data folder, readable only by its user: the refresh token is what
    // lets the next start sign in as the same user.
    static constexpr const char* kSignInFile = "signin.json";
    struct KeptSignIn {
        std::string refreshToken, userId;
    };
    static std::string KeptSignInText(const KeptSignIn& kept);
    // nullopt, with the reason, when the text is not one that KeptSignInText writes.
    static std::optional<KeptSignIn> ParseKeptSignIn(std::string_view text, std::string* why);

private:
    // Runs `then` with a token that is not about to expire, refreshing it first when needed;
    // with an empty token when there is none (the server then refuses the request).
    void WithFreshToken(std::function<void()> then);
    void SignUp(Backend::TaskCallback done);
    // Trades the sign-in's refresh token for a new id token and takes it; `then` learns
    // whether that worked, and the answer.
    void Refresh(KeptSignIn signIn, std::function<void(bool, const WebResponse&)> then);
    // After a 401 to a signed-in client (the server lost or ended its sign-in): the refresh
    // token first, which keeps the user, else a new anonymous sign-up.
    void SignInAgain(std::function<void()> then);
    // A 401 is answered by signing in again and sending once more, once.
    void Send(const std::string& method, const DatabasePath& path, std::string body,
              WebRequests::Callback done, bool again = false);
    void Limit(WebRequest& request) const; // the settings' time-outs
    void TakeTokens(const TokenReply& reply);
    void KeepSignIn();

    std::string idToken_, refreshToken_, userId_;
    double expiresAt_ = 0; // real time since start-up
    std::string keptText_; // what the sign-in file holds, as this client last wrote or read it
};

} // namespace Platform::Services
