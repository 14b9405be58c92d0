#include "platform/WebRequest.h"

#include <atomic>
#include <future>
#include <mutex>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/MainThread.h"
#include "platform/services/RequestTransport.h"
#include "platform/services/ServiceCommands.h"

namespace Platform {

namespace {

struct RequestLog {
    std::mutex mutex;
    std::vector<WebRequestRecord> records;
};
RequestLog& Log() {
    static RequestLog log;
    return log;
}

std::atomic<bool> online{true};
std::atomic<bool> lockstep{false};
// A request answers only into the engine that sent it.
std::atomic<uint64_t> generation{0};

// Lockstep is left as it was: once switched on, it outlasts an engine reset, while the online flag
// and the log start afresh.
const bool resetRegistered = Engine::RegisterReset([] {
    ++generation;
    online = true;
    std::lock_guard lock(Log().mutex);
    Log().records.clear();
});

} // namespace

void WebRequests::Send(WebRequest request, Callback done) {
    {
        std::lock_guard lock(Log().mutex);
        Log().records.push_back({request.method,
                                 request.loggedUrl.empty() ? request.url : request.loggedUrl,
                                 request.secretBody ? "(hidden)" : request.body});
    }
    uint64_t sentIn = generation.load();
    auto deliver = [sentIn, done = std::move(done)](WebResponse response) mutable {
        MainThread::Post([sentIn, done = std::move(done), response = std::move(response)] {
            if (sentIn == generation.load() && done) done(response);
        });
    };
    if (!Online()) {
        WebResponse offline;
        offline.error = "offline";
        deliver(std::move(offline));
        return;
    }
    if (!lockstep) {
        Services::SubmitRequest(std::move(request), std::move(deliver));
        return;
    }
    // Waits here for the answer (the request's time-outs bound the wait), so that it arrives
    // on the next frame whatever the network's speed.
    std::promise<WebResponse> answer;
    auto answered = answer.get_future();
    Services::SubmitRequest(std::move(request), [&answer](WebResponse response) {
        answer.set_value(std::move(response));
    });
    deliver(answered.get());
}

bool WebRequests::Online() {
    return online.load() && Device::IsNetworkReachable();
}

void WebRequests::SetOnline(bool value) {
    online = value;
}

std::vector<WebRequestRecord> WebRequests::TakeRecords() {
    std::lock_guard lock(Log().mutex);
    return std::exchange(Log().records, {});
}

std::string WebRequests::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes from 0x80 up positive, so c >> 4 stays within 0 to 15 as an
    // index. UTF-8 is encoded byte by byte: é (C3 A9) becomes %C3%A9. A slash becomes %2F, so a
    // path must be encoded segment by segment.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void Services::AnswerRequestsInLockstep() {
    lockstep = true;
}

} // namespace Platform
