// Web requests on the browser's fetch, with the desktop's rules: http and https only, no
// redirects followed, a connect and a total time-out, and an answer over the cap a failure.
// The browser answers on the main thread, so the completion runs there.

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/services/RequestTransport.h"
#include "platform/web/BrowserBridge.h"

namespace Platform::Services {

namespace {

std::unordered_map<int, RequestCompletion>& Pending() {
    static std::unordered_map<int, RequestCompletion> pending;
    return pending;
}

bool HasWebScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

int Milliseconds(double seconds) {
    if (!(seconds > 0)) return 1;
    return seconds > 86400 ? 86400000 : int(std::lround(seconds * 1000));
}

} // namespace

void SubmitRequest(WebRequest request, RequestCompletion done) {
    if (!HasWebScheme(request.url)) {
        WebResponse refused;
        refused.error = "only http and https addresses are fetched";
        if (done) done(std::move(refused));
        return;
    }
    static int nextId = 0;
    int id = ++nextId;
    Pending()[id] = std::move(done);
    nlohmann::json headers = nlohmann::json::object();
    for (auto& [name, value] : request.headers)
        headers[name] = value;
    bool sendsBody = request.method != "GET" && !request.body.empty();
    findlet_browser_fetch(
        id, request.method.c_str(), request.url.c_str(), headers.dump().c_str(),
        sendsBody ? request.body.data() : nullptr, sendsBody ? request.body.size() : 0,
        Milliseconds(request.connectTimeoutSeconds), Milliseconds(request.totalTimeoutSeconds),
        double(request.maxResponseBytes));
}

} // namespace Platform::Services

extern "C" EMSCRIPTEN_KEEPALIVE void findlet_fetch_done(int id, int status, const char* body,
                                                        size_t length, const char* error) {
    auto& pending = Platform::Services::Pending();
    auto it = pending.find(id);
    if (it == pending.end()) return;
    auto done = std::move(it->second);
    pending.erase(it);
    Platform::WebResponse response;
    if (error) {
        response.error = error;
    } else {
        response.status = status;
        response.body.assign(body, length);
    }
    if (done) done(std::move(response));
}
