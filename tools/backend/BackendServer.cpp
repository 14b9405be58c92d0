/*
 * Answers the database's REST requests and the sign-in, analytics and webhook calls over one HTTP
 * server. The constructor sets limits, routes and origin headers; modules are added next, then
 * Bind takes the port and Run serves until Stop. A request passes the pre-routing step, which asks
 * the connection pool to admit it, then its route's handler, and last the post-routing step that
 * adds the origin headers. The database, sign-in, analytics and webhook handlers call ApplyFault
 * before anything else. Handlers run on several worker threads at once and share the store, the
 * admin check, the modules and the event counter.
 */
#include "BackendServer.h"

#include <chrono>
#include <thread>

#include "AccessRules.h"
#include "ConnectionPool.h"
#include "TreeInput.h"

namespace FindletBackend {

namespace {

void SendJson(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void SendError(httplib::Response& response, int status, const std::string& message) {
    SendJson(response, status, Json{{"error", message}});
}

// Nests the code in an object, as in {"error": {"code": 400, "message": "MISSING_API_KEY"}}, where
// SendError puts plain text under "error".
void SendAuthError(httplib::Response& response, int status, const std::string& code) {
    SendJson(response, status, {{"error", {{"code", status}, {"message", code}}}});
}

// "a=1&b=2" form bodies, as the token endpoint takes them.
std::string FormValue(const std::string& body, const std::string& name) {
    // The parser also undoes percent escapes. A name that is absent and one without a value both
    // come back as an empty string.
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

} // namespace

// Leaves `out` unchanged for an unknown name, so the caller's earlier value stands.
bool ParseFault(const std::string& name, Fault& out) {
    static const std::pair<const char*, Fault> kNames[] = {
        {"none", Fault::None},           {"refuse", Fault::Refuse},   {"delay", Fault::Delay},
        {"hang", Fault::Hang},           {"500", Fault::Status500},   {"401", Fault::Status401},
        {"truncated", Fault::Truncated}, {"nonjson", Fault::NotJson}, {"oversize", Fault::Oversize},
    };
    for (auto& [text, fault] : kNames)
        if (name == text) {
            out = fault;
            return true;
        }
    return false;
}

BackendServer::BackendServer(Store& store, AdminAuth& admin, ServerOptions options)
    : store_(store), admin_(admin), options_(std::move(options)), signIns_(store) {
    // A client keeps its connection for many requests, as the game's request layer does.
    server_.set_keep_alive_max_count(10000);
    // Small answers would otherwise wait for the peer's delayed acknowledgement.
    server_.set_tcp_nodelay(true);
    // The library refuses a larger body itself, before a handler parses it.
    server_.set_payload_max_length(options_.maxBodyBytes);
    LimitConnections();
    Routes();
    AllowOrigins();
}

BackendServer::~BackendServer() = default;

// Call it before Run, since handlers walk modules_ without a lock. The server's own routes were
// registered in the constructor, so they win when a module's pattern matches the same request.
void BackendServer::AddModule(std::unique_ptr<RouteModule> module) {
    module->Register(server_);
    modules_.push_back(std::move(module));
}

int BackendServer::Bind(int port) {
    int bound = port == 0 ? server_.bind_to_any_port("127.0.0.1")
                          : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    // Works on the socket that binding opened, so it has to wait for a successful bind.
    if (bound > 0) server_.WidenBacklog();
    return bound;
}

// Blocks the calling thread until Stop is called from another one, and needs a successful Bind
// first.
void BackendServer::Run() {
    server_.listen_after_bind();
}

void BackendServer::Stop() {
    server_.stop();
}

void BackendServer::LimitConnections() {
    server_.set_read_timeout(options_.readTimeout);
    server_.set_write_timeout(options_.writeTimeout);
    server_.set_keep_alive_timeout(options_.keepAliveTimeout.count());
    // The library calls this when it starts to listen and deletes the pool when listening ends, so
    // pool_ only borrows it. It is set before a first request can reach the handler below.
    server_.new_task_queue = [this] {
        auto* pool = new ConnectionPool(options_.maxConnections, options_.maxConnectionsPerAddress);
        pool_ = pool;
        return pool;
    };
    server_.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (pool_.load()->Admit(request.remote_addr))
                return httplib::Server::HandlerResponse::Unhandled;
            // Admit keeps its answer for the life of the connection, so a further request on it
            // would only get another 503.
            response.set_header("Connection", "close");
            SendError(response, 503, "Too many connections from this address");
            return httplib::Server::HandlerResponse::Handled;
        });
}

void BackendServer::AllowOrigins() {
    // A browser asks first (OPTIONS) whether a request with these methods and headers may go
    // out; the answer names the one origin that asked, never "*".
    auto allowed = [this](const httplib::Request& request) -> std::string {
        // An origin must match as a whole string, scheme and port included. Without an Origin
        // header this is empty, and no Allow-Origin is sent.
        std::string origin = request.get_header_value("Origin");
        return options_.allowedOrigins.count(origin) ? origin : std::string();
    };
    server_.Options(".*", [allowed](const httplib::Request& request, httplib::Response& response) {
        response.status = 204;
        // An unlisted origin still gets 204, but without the headers the browser looks for, so the
        // browser holds back the real request.
        if (allowed(request).empty()) return;
        response.set_header("Access-Control-Allow-Methods",
                            "GET, PUT, PATCH, DELETE, POST, OPTIONS");
        response.set_header("Access-Control-Allow-Headers", "Content-Type, Authorization");
        response.set_header("Access-Control-Max-Age", "600");
    });
    // Runs after the handlers, for error answers and module routes too, so a handler need not set
    // the origin itself.
    server_.set_post_routing_handler(
        [allowed](const httplib::Request& request, httplib::Response& response) {
            std::string origin = allowed(request);
            // Caches must not hand one origin's answer to another.
            response.set_header("Vary", "Origin");
            if (!origin.empty()) response.set_header("Access-Control-Allow-Origin", origin);
        });
}

// On true the handler must return at once, as the response is complete; on false it goes on as
// usual. Callers ask before they look at credentials, so a fault shows whatever the request
// carries.
bool BackendServer::ApplyFault(httplib::Response& response) {
    switch (options_.fault) {
    case Fault::None:
    case Fault::Refuse:
        return false;
    case Fault::Delay:
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return false;
    case Fault::Hang:
        // Keeps this worker busy for a minute, so hung requests use up places in the connection
        // pool.
        std::this_thread::sleep_for(std::chrono::seconds(60));
        SendError(response, 504, "hung");
        return true;
    case Fault::Status500:
        SendError(response, 500, "Internal server error");
        return true;
    case Fault::Status401:
        SendError(response, 401, "Permission denied");
        return true;
    case Fault::Truncated:
        // Declares more bytes than it sends, then drops the connection.
        response.set_content_provider(
            4096, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The offset is the number of bytes sent so far. The first call, at 0, writes 28
                // bytes of the 4096 declared; the second, at 28, returns false, which ends the
                // answer early.
                if (offset > 0) return false;
                static const char kPart[] = "{\"m1\": {\"type\": 1, \"cash\": 5";
                sink.write(kPart, sizeof kPart - 1);
                return true;
            });
        return true;
    case Fault::NotJson:
        // The status says success, so a client notices the fault only by the content type or by
        // parsing the body.
        response.status = 200;
        response.set_content("<html><body>Service unavailable</body></html>", "text/html");
        return true;
    case Fault::Oversize:
        response.status = 200;
        // 2 << 20 is 2,097,152 characters of padding. The JSON is well formed, so only its size is
        // out of the ordinary.
        response.set_content("{\"pad\": \"" + std::string(2 << 20, 'x') + "\"}",
                             "application/json");
        return true;
    }
    return false;
}

// Works in a fixed order: parse the path, find out who is asking, apply the rules, claim the
// device, then touch the node. No node is read or written, and no body parsed, before the caller
// is allowed. A bad path or body gives 400, an unknown caller 401, a known one without the right
// 403, and a failing store 500.
void BackendServer::Database(const httplib::Request& request, httplib::Response& response) {
    if (ApplyFault(response)) return;
    // The raw target, not the decoded path: "a%2Fb" is one key that is refused, never the two
    // keys "a" and "b".
    std::string target = request.target.substr(0, request.target.find('?'));
    // The length test keeps the subtraction from wrapping. For "/messages/d1.json", ParsePath
    // below gets "/messages/d1".
    if (target.size() < 5 || target.compare(target.size() - 5, 5, ".json") != 0)
        return SendError(response, 400, "Invalid path");
    auto path = ParsePath(std::string_view(target).substr(0, target.size() - 5));
    if (!path) return SendError(response, 400, "Invalid path");
    const std::string& method = request.method;

    // The admin key (as a bearer token or as "auth="), else a device's id token as "auth=";
    // anything else gets one answer, whatever was wrong with it.
    std::string bearer = AdminAuth::Credential(request, false);
    // A bearer token replaces "auth=" altogether: when a request sends both, the second is not
    // read.
    std::string credential = bearer.empty() ? request.get_param_value("auth") : bearer;
    if (!admin_.IsKey(credential)) {
        // A bearer token that is not the admin key gets an empty user here, and so a 401; device
        // tokens count only through "auth=".
        auto uid = bearer.empty() ? signIns_.UserOf(credential) : std::string();
        // No value means that the lookup failed, an empty one that the token names no user.
        // Keeping them apart stops a store failure from counting as a refused credential.
        if (!uid) return SendError(response, 500, "The store failed");
        if (uid->empty()) {
            // A request without any credential is not a wrong guess, so it is neither counted nor
            // delayed.
            if (!credential.empty()) admin_.Refused(request.remote_addr);
            return SendError(response, 401, "Permission denied");
        }
        // Must come before the claim, or a request that the rules refuse could still make its
        // sender the device's owner.
        auto access = DeviceMay(method, *path);
        if (!access) return SendError(response, 403, "Permission denied");
        if (!access->device.empty()) {
            // Gives back the device's owner, who is this user when nobody held it before. If d1
            // belongs to u1, a request from u2 gets u1 here and ends in 403. Reads claim a device
            // just as writes do.
            auto owner = store_.ClaimDevice(access->device, *uid);
            if (!owner) return SendError(response, 500, "The store failed");
            if (*owner != *uid) return SendError(response, 403, "Permission denied");
        }
    }

    if (method == "GET") {
        auto node = store_.Get(*path);
        if (!node) return SendError(response, 500, "The store failed");
        return SendJson(response, 200, *node);
    }
    if (method == "DELETE") {
        if (!store_.Write({{WriteOp::Kind::Delete, *path, nullptr}}))
            return SendError(response, 500, "The store failed");
        return SendJson(response, 200, nullptr);
    }
    std::string error;
    auto body = ParseBody(request.body, error);
    if (!body) return SendError(response, 400, error);
    bool patch = method == "PATCH";
    // A patch merges members into the node, and a list or a plain value has none.
    if (patch && !body->is_object())
        return SendError(response, 400, "Invalid data; PATCH wants an object.");
    // DeviceMay refuses the empty path, so only the admin key gets this far with the root.
    if (path->empty() && !body->is_object() && !body->is_null())
        return SendError(response, 400, "Invalid data; the root holds an object.");
    if (!store_.Write({{patch ? WriteOp::Kind::Patch : WriteOp::Kind::Put, *path, *body}}))
        return SendError(response, 500, "The store failed");
    SendJson(response, 200, *body);
}

void BackendServer::DatabaseRoutes() {
    auto database = [this](const httplib::Request& request, httplib::Response& response) {
        Database(request, response);
    };
    // The library matches this against the decoded path, while Database reads the raw target. A
    // target ending in "%2Ejson" therefore arrives here and is answered 400.
    const char* kNode = R"(/(.*)\.json)";
    server_.Get(kNode, database);
    server_.Put(kNode, database);
    server_.Patch(kNode, database);
    server_.Delete(kNode, database);
}

void BackendServer::SignInRoutes() {
    server_.Post("/v1/accounts:signUp",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     if (ApplyFault(response)) return;
                     if (request.get_param_value("key").empty())
                         return SendAuthError(response, 400, "MISSING_API_KEY");
                     auto tokens = signIns_.SignUp();
                     if (!tokens) return SendAuthError(response, 500, "INTERNAL_ERROR");
                     // The two sign-in routes spell the same fields differently: "idToken" and
                     // "expiresIn" here, "id_token" and "expires_in" for /v1/token. The lifetime
                     // is sent as a string in both.
                     SendJson(response, 200,
                              {{"kind", "identitytoolkit#SignupNewUserResponse"},
                               {"idToken", tokens->idToken},
                               {"refreshToken", tokens->refreshToken},
                               {"expiresIn", std::to_string(SignIns::kIdTokenSeconds)},
                               {"localId", tokens->uid}});
                 });

    server_.Post("/v1/token", [this](const httplib::Request& request, httplib::Response& response) {
        if (ApplyFault(response)) return;
        if (request.get_param_value("key").empty())
            return SendAuthError(response, 400, "MISSING_API_KEY");
        bool failed = false;
        // Another or a missing grant type leaves `failed` false and gives no tokens, so it gets
        // the same 400 as a bad refresh token.
        auto tokens = FormValue(request.body, "grant_type") == "refresh_token"
                          ? signIns_.Refresh(FormValue(request.body, "refresh_token"), failed)
                          : std::nullopt;
        // Tested first because a failed refresh may bring no tokens either, and a client must not
        // take a store failure for a bad token.
        if (failed) return SendAuthError(response, 500, "INTERNAL_ERROR");
        if (!tokens) return SendAuthError(response, 400, "INVALID_REFRESH_TOKEN");
        SendJson(response, 200,
                 {{"id_token", tokens->idToken},
                  {"refresh_token", tokens->refreshToken},
                  {"expires_in", std::to_string(SignIns::kIdTokenSeconds)},
                  {"token_type", "Bearer"},
                  {"user_id", tokens->uid}});
    });
}

void BackendServer::Routes() {
    DatabaseRoutes();
    SignInRoutes();
    // Analytics batches: {"events": [...]}; answers how many it took.
    server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
        if (ApplyFault(response)) return;
        // The false turns exceptions off, so bad JSON comes back as a discarded value. The object
        // test below has to precede the [] lookup, which throws on other kinds of value.
        Json body = Json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("events") ||
            !body["events"].is_array())
            return SendError(response, 400, "Expected {\"events\": [...]}");
        analyticsEvents_ += body["events"].size();
        // Modules are called on the worker's own thread, possibly for several batches at once, so
        // a module must guard its own state. The answer waits until the last one returns.
        for (auto& module : modules_)
            module->OnAnalyticsBatch(body);
        SendJson(response, 200, {{"received", body["events"].size()}});
    });

    server_.Post("/webhook", [this](const httplib::Request& request, httplib::Response& response) {
        if (ApplyFault(response)) return;
        // The body is passed on unparsed, so a module must cope with text of any form.
        for (auto& module : modules_)
            module->OnErrorReport(request.body);
        response.set_content("ok", "text/plain");
    });
}

} // namespace FindletBackend
