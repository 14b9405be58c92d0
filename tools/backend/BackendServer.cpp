#include "BackendServer.h"

#include <chrono>
#include <random>
#include <thread>

namespace FindletBackend {

namespace {

constexpr int kTokenSeconds = 3600;

void SendJson(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void SendError(httplib::Response& response, int status, const std::string& message) {
    SendJson(response, status, Json{{"error", message}});
}

std::string RandomToken() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string token;
    for (int i = 0; i < 40; ++i)
        token += kAlphabet[engine() % 64];
    return token;
}

// "a=1&b=2" form bodies, as the token endpoint takes them.
std::string FormValue(const std::string& body, const std::string& name) {
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

} // namespace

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

BackendServer::BackendServer(DatabaseTree& tree, ServerOptions options)
    : tree_(tree), options_(std::move(options)) {
    // Enough workers for many clients at once; a hung answer holds one each.
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    // A client keeps its connection for many requests, as the game's request layer does.
    server_.set_keep_alive_max_count(10000);
    // Small answers would otherwise wait for the peer's delayed acknowledgement.
    server_.set_tcp_nodelay(true);
    Routes();
    AllowOrigins();
}

int BackendServer::Bind(int port) {
    if (port == 0) return server_.bind_to_any_port("127.0.0.1");
    return server_.bind_to_port("127.0.0.1", port) ? port : -1;
}

void BackendServer::Run() {
    server_.listen_after_bind();
}

void BackendServer::Stop() {
    server_.stop();
}

void BackendServer::AllowOrigins() {
    // A browser asks first (OPTIONS) whether a request with these methods and headers may go
    // out; the answer names the one origin that asked, never "*".
    auto allowed = [this](const httplib::Request& request) -> std::string {
        std::string origin = request.get_header_value("Origin");
        return options_.allowedOrigins.count(origin) ? origin : std::string();
    };
    server_.Options(".*", [allowed](const httplib::Request& request, httplib::Response& response) {
        response.status = 204;
        if (allowed(request).empty()) return;
        response.set_header("Access-Control-Allow-Methods",
                            "GET, PUT, PATCH, DELETE, POST, OPTIONS");
        response.set_header("Access-Control-Allow-Headers", "Content-Type, Authorization");
        response.set_header("Access-Control-Max-Age", "600");
    });
    server_.set_post_routing_handler(
        [allowed](const httplib::Request& request, httplib::Response& response) {
            std::string origin = allowed(request);
            // Caches must not hand one origin's answer to another.
            response.set_header("Vary", "Origin");
            if (!origin.empty()) response.set_header("Access-Control-Allow-Origin", origin);
        });
}

std::string BackendServer::IssueToken() {
    return std::to_string(++counter_) + "." + RandomToken();
}

bool BackendServer::Authorised(const httplib::Request& request) {
    std::string token = request.get_param_value("auth");
    std::lock_guard lock(tokensMutex_);
    return idTokens_.count(token) > 0;
}

bool BackendServer::ApplyFault(httplib::Response& response) {
    switch (options_.fault) {
    case Fault::None:
    case Fault::Refuse:
        return false;
    case Fault::Delay:
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return false;
    case Fault::Hang:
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
                if (offset > 0) return false;
                static const char kPart[] = "{\"m1\": {\"type\": 1, \"cash\": 5";
                sink.write(kPart, sizeof kPart - 1);
                return true;
            });
        return true;
    case Fault::NotJson:
        response.status = 200;
        response.set_content("<html><body>Service unavailable</body></html>", "text/html");
        return true;
    case Fault::Oversize:
        response.status = 200;
        response.set_content("{\"pad\": \"" + std::string(2 << 20, 'x') + "\"}",
                             "application/json");
        return true;
    }
    return false;
}

void BackendServer::Routes() {
    // The REST form: GET, PUT, PATCH, DELETE of /<path>.json
    auto database = [this](const httplib::Request& request, httplib::Response& response) {
        if (ApplyFault(response)) return;
        if (!Authorised(request)) return SendError(response, 401, "Permission denied");
        // The raw target, not the decoded path: "a%2Fb" is one key that is refused, never
        // the two keys "a" and "b".
        std::string target = request.target.substr(0, request.target.find('?'));
        if (target.size() < 5 || target.compare(target.size() - 5, 5, ".json") != 0)
            return SendError(response, 400, "Invalid path");
        auto path = DatabaseTree::ParsePath(std::string_view(target).substr(0, target.size() - 5));
        if (!path) return SendError(response, 400, "Invalid path");
        const std::string& method = request.method;
        if (method == "GET") {
            if (path->size() == 2 && (*path)[0] == "messages") tree_.GiveNewDeviceGifts((*path)[1]);
            return SendJson(response, 200, tree_.Get(*path));
        }
        if (method == "DELETE") {
            if (!tree_.Delete(*path)) return SendError(response, 500, "Cannot store the tree");
            return SendJson(response, 200, nullptr);
        }
        Json body = Json::parse(request.body, nullptr, false);
        if (body.is_discarded())
            return SendError(response, 400, "Invalid data; couldn't parse JSON object.");
        if (method == "PATCH") {
            if (!body.is_object())
                return SendError(response, 400, "Invalid data; PATCH wants an object.");
            if (!tree_.Patch(*path, body)) return SendError(response, 500, "Cannot store the tree");
            return SendJson(response, 200, body);
        }
        if (!tree_.Put(*path, body)) return SendError(response, 500, "Cannot store the tree");
        SendJson(response, 200, body);
    };
    const char* kNode = R"(/(.*)\.json)";
    server_.Get(kNode, database);
    server_.Put(kNode, database);
    server_.Patch(kNode, database);
    server_.Delete(kNode, database);

    server_.Post("/v1/accounts:signUp", [this](const httplib::Request& request,
                                               httplib::Response& response) {
        if (ApplyFault(response)) return;
        if (request.get_param_value("key").empty())
            return SendJson(response, 400,
                            {{"error", {{"code", 400}, {"message", "MISSING_API_KEY"}}}});
        std::string idToken = IssueToken(), refreshToken = IssueToken();
        {
            std::lock_guard lock(tokensMutex_);
            idTokens_.insert(idToken);
            refreshTokens_.insert(refreshToken);
        }
        SendJson(response, 200,
                 {{"kind", "identitytoolkit#SignupNewUserResponse"},
                  {"idToken", idToken},
                  {"refreshToken", refreshToken},
                  {"expiresIn", std::to_string(kTokenSeconds)},
                  {"localId", "local" + std::to_string(counter_.load())}});
    });

    server_.Post("/v1/token", [this](const httplib::Request& request, httplib::Response& response) {
        if (ApplyFault(response)) return;
        if (request.get_param_value("key").empty())
            return SendJson(response, 400,
                            {{"error", {{"code", 400}, {"message", "MISSING_API_KEY"}}}});
        std::string refresh = FormValue(request.body, "refresh_token");
        std::string idToken = IssueToken();
        {
            std::lock_guard lock(tokensMutex_);
            if (FormValue(request.body, "grant_type") != "refresh_token" ||
                !refreshTokens_.count(refresh))
                return SendJson(response, 400,
                                {{"error", {{"code", 400}, {"message", "INVALID_REFRESH_TOKEN"}}}});
            idTokens_.insert(idToken);
        }
        SendJson(response, 200,
                 {{"id_token", idToken},
                  {"refresh_token", refresh},
                  {"expires_in", std::to_string(kTokenSeconds)},
                  {"token_type", "Bearer"}});
    });

    // Analytics batches: {"events": [...]}; answers how many it took.
    server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
        if (ApplyFault(response)) return;
        Json body = Json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("events") ||
            !body["events"].is_array())
            return SendError(response, 400, "Expected {\"events\": [...]}");
        analyticsEvents_ += body["events"].size();
        SendJson(response, 200, {{"received", body["events"].size()}});
    });

    server_.Post("/webhook", [this](const httplib::Request&, httplib::Response& response) {
        if (ApplyFault(response)) return;
        response.set_content("ok", "text/plain");
    });
}

} // namespace FindletBackend
