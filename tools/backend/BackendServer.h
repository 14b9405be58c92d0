#pragma once
// The local backend: the realtime database's REST form, anonymous sign-up and token refresh,
// an analytics collection endpoint and a chat webhook, on 127.0.0.1 only. A fault mode makes
// every answer fail one way, for tests of how the game copes.

#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include <httplib.h>

#include "DatabaseTree.h"

namespace FindletBackend {

enum class Fault { None, Refuse, Delay, Hang, Status500, Status401, Truncated, NotJson, Oversize };

// nullopt-like: false for an unknown name.
bool ParseFault(const std::string& name, Fault& out);

struct ServerOptions {
    Fault fault = Fault::None;
    // Web origins ("https://play.example.com") that may call the server from a browser; every
    // other origin gets no CORS headers at all.
    std::set<std::string> allowedOrigins;
};

class BackendServer {
public:
    BackendServer(DatabaseTree& tree, ServerOptions options);

    // Binds 127.0.0.1:port (0: any free port); the bound port, or -1.
    int Bind(int port);
    void Run(); // until Stop() or the process ends
    void Stop();

private:
    void Routes();
    void AllowOrigins();
    bool Authorised(const httplib::Request& request);
    std::string IssueToken();
    // Answers by the fault mode; true when it answered.
    bool ApplyFault(httplib::Response& response);

    DatabaseTree& tree_;
    ServerOptions options_;
    httplib::Server server_;
    std::mutex tokensMutex_;
    std::set<std::string> idTokens_, refreshTokens_;
    std::atomic<uint64_t> counter_{0};
    std::atomic<uint64_t> analyticsEvents_{0};
};

} // namespace FindletBackend
