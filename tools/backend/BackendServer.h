#pragma once
// The backend server: the realtime database's REST form under the access rules, anonymous
// sign-up and token refresh, an analytics collection endpoint and a chat webhook, on
// 127.0.0.1 only. A fault mode makes every answer fail one way, for tests of how the game
// copes. Further route modules register beside these, each given the store and the admin check.

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <httplib.h>

#include "AdminAuth.h"
#include "ConnectionPool.h"
#include "SignIns.h"
#include "Store.h"

namespace FindletBackend {

enum class Fault { None, Refuse, Delay, Hang, Status500, Status401, Truncated, NotJson, Oversize };

// False for an unknown name.
bool ParseFault(const std::string& name, Fault& out);

struct ServerOptions {
    Fault fault = Fault::None;
    // Web origins ("https://play.example.com") that may call the server from a browser; every
    // other origin gets no CORS headers at all.
    std::set<std::string> allowedOrigins;
    size_t maxBodyBytes = 16 << 20;
    // Connections: served at once, from one client address, and how long one may stall.
    size_t maxConnections = 2048;
    size_t maxConnectionsPerAddress = 256;
    std::chrono::seconds readTimeout{5}, writeTimeout{5}, keepAliveTimeout{5};
};

// A group of further routes (an operators' API, say), registered once the server's own are.
class RouteModule {
public:
    virtual ~RouteModule() = default;
    virtual void Register(httplib::Server& server) = 0;
    // What /collect and /webhook took, as it came, for a module that keeps it.
    virtual void OnAnalyticsBatch(const Json& batch) { (void)batch; }
    virtual void OnErrorReport(const std::string& body) { (void)body; }
};

class BackendServer {
public:
    BackendServer(Store& store, AdminAuth& admin, ServerOptions options);
    ~BackendServer();

    Store& store() { return store_; }
    AdminAuth& admin() { return admin_; }
    void AddModule(std::unique_ptr<RouteModule> module);

    // Binds 127.0.0.1:port (0: any free port); the bound port, or -1.
    int Bind(int port);
    void Run(); // until Stop() or the process ends
    void Stop();
    bool Running() const { return server_.is_running(); }

private:
    void Routes();
    void DatabaseRoutes();
    void SignInRoutes();
    void AllowOrigins();
    void LimitConnections();
    // Answers by the fault mode; true when it answered.
    bool ApplyFault(httplib::Response& response);
    void Database(const httplib::Request& request, httplib::Response& response);

    Store& store_;
    AdminAuth& admin_;
    ServerOptions options_;
    SignIns signIns_;
    Listener server_;
    std::atomic<ConnectionPool*> pool_{nullptr};
    std::vector<std::unique_ptr<RouteModule>> modules_;
    std::atomic<uint64_t> analyticsEvents_{0};
};

} // namespace FindletBackend
