#pragma once
// The backend over REST: anonymous sign-in with token refresh, and the realtime database's
// REST form (GET, PUT, DELETE of ROOT/<path>.json with the id token as "auth"). Main thread only.

#include <functional>
#include <string>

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

private:
    // Runs `then` with a token that is not about to expire, refreshing it first when needed;
    // with an empty token when there is none (the server then refuses the request).
    void WithFreshToken(std::function<void()> then);
    void Refresh(std::function<void()> then);
    void Send(const std::string& method, const DatabasePath& path, std::string body,
              WebRequests::Callback done);
    void Limit(WebRequest& request) const; // the settings' time-outs
    void TakeTokens(const std::string& idToken, const std::string& refreshToken,
                    const std::string& expiresIn);

    std::string idToken_, refreshToken_, userId_;
    double expiresAt_ = 0; // real time since start-up
};

} // namespace Platform::Services
