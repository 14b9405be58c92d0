#pragma once
// HTTP requests for game code and services: queued from the main thread, carried out on a worker
// thread, and answered on the main thread through the engine's queue, so a callback may touch
// game state freely. Every request has a connect and a total time-out and a cap on the size of
// its answer, so a slow or hostile server can neither hold a routine forever nor fill memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

struct WebRequest {
    std::string method = "GET"; // GET, POST, PUT, PATCH, DELETE
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // name, value
    std::string body;                                         // sent for POST, PUT and PATCH
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 15;
    size_t maxResponseBytes = 1 << 20;
    // The address as logs and `print requests` show it. A request whose address carries a
    // token or a key sets this to the address with those values blanked; empty shows `url`.
    std::string loggedUrl;
    bool secretBody = false; // the body carries a token: logs and records show it blanked
};

struct WebResponse {
    // 0 when no HTTP answer came back (refused, timed out, cut off, over the cap, offline).
    long status = 0;
    std::string body;
    // Why the request failed before an HTTP status came back; empty when one did.
    std::string error;

    bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
    // One line for a log: the error, or the HTTP status.
    std::string Describe() const {
        return error.empty() ? "HTTP " + std::to_string(status) : error;
    }
};

// What the request layer has been told to do, as the headless driver's `print requests` shows it.
struct WebRequestRecord {
    std::string method;
    std::string url; // the logged form
    std::string body;
};

class WebRequests {
public:
    using Callback = std::function<void(const WebResponse&)>;

    // Queues the request; `done` runs on the main thread once, on a later frame, with the
    // answer or the reason it failed. A request whose engine is replaced before it answers is
    // dropped without its callback.
    static void Send(WebRequest request, Callback done);

    // Whether the device may reach the network now (the device says so and `net offline` in
    // scripts has not turned it off);
    // while it may not, every request fails at once with "offline".
    static bool Online();
    static void SetOnline(bool online);

    // Requests sent since the last call, oldest first.
    static std::vector<WebRequestRecord> TakeRecords();

    // RFC 3986 percent-encoding of everything but the unreserved characters, for query values
    // and path segments.
    static std::string PercentEncode(std::string_view text);
};

} // namespace Platform
