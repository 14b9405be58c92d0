/*
 * Turns an error and its call stack into a JSON post to a webhook. The constructor settles whether
 * reporting is on: an empty or refused address leaves RemoteUrl empty, and SendToRemote then
 * returns at once. A report passes the repeat check first and the limit on open posts second; the
 * answer's callback lowers the open count through OnPostDone.
 */
#include "app/TarnRemoteReporter.h"

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/WebRequest.h"

namespace App {

namespace {
using Json = nlohmann::ordered_json;

bool StartsWith(const std::string& text, const char* prefix) {
    // Position 0 confines rfind to a match at the very start, so the rest of the text is not
    // searched.
    return text.rfind(prefix, 0) == 0;
}
} // namespace

TarnRemoteReporter::TarnRemoteReporter(std::string remoteUrl, std::string productName,
                                       std::string version, std::string os)
    : _productName(std::move(productName)), _version(std::move(version)), os(std::move(os)) {
    // An empty address simply means reports are off, so it gets no warning.
    if (remoteUrl.empty()) return;
    if (!AcceptableUrl(remoteUrl)) {
        // The address holds the webhook's secret: the warning does not repeat it.
        Platform::Log::Warning(
            "[TarnRemoteReporter] The error webhook is not an https address: reports are off");
        return;
    }
    RemoteUrl = std::move(remoteUrl);
}

bool TarnRemoteReporter::AcceptableUrl(const std::string& url) {
    // The scheme alone is 8 characters, so an address with nothing after it is refused.
    if (StartsWith(url, "https://")) return url.size() > 8;
    // Each prefix includes the character after the host, so a longer host name that merely begins
    // with localhost does not match.
    for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/",
                              "http://localhost:", "http://localhost/", "http://[::1]:"})
        if (StartsWith(url, local)) return true;
    return false;
}

std::string TarnRemoteReporter::Scrub(std::string text) {
    for (const char* scheme : {"https://", "http://"}) {
        size_t at = 0;
        while ((at = text.find(scheme, at)) != std::string::npos) {
            size_t end = text.find_first_of(" \t\r\n\"'<>)", at);
            if (end == std::string::npos) end = text.size();
            size_t query = text.find_first_of("?#", at);
            if (query != std::string::npos && query < end) {
                text.replace(query, end - query, "?…");
                // The mark takes four bytes in UTF-8, one for the question mark and three for the
                // ellipsis, so the search resumes right behind it.
                end = query + 4;
            }
            at = end;
        }
    }
    return text;
}

std::string TarnRemoteReporter::MessageBody(const std::string& condition,
                                            const std::string& stackTrace) const {
    Json body;
    body["text"] = "Exception Occured : " + os + " v" + _version + " " + _productName;
    body["attachments"] = Json::array(
        {Json{{"color", "ff5040"}, {"title", "Exception type"}, {"text", Scrub(condition)}},
         Json{{"color", "50ff40"}, {"title", "Callstack"}, {"text", Scrub(stackTrace)}}});
    // A log line cut inside a UTF-8 sequence still makes a valid body.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void TarnRemoteReporter::SendToRemote(const std::string& inCondition,
                                      const std::string& inStackTrace) {
    if (RemoteUrl.empty()) return;
    size_t hash = std::hash<std::string>{}(inStackTrace);
    // Only the stack counts here: two different conditions with the same stack make one report.
    // The stack is marked before the limit below is tested, so a dropped report stays marked too.
    if (!reportHashValue.insert(hash).second) return;
    if (_inFlight >= kMaxInFlight) {
        ++_dropped;
        return;
    }
    Platform::WebRequest request;
    request.method = "POST";
    request.url = RemoteUrl;
    request.loggedUrl = "(error webhook)";
    request.headers = {{"Method", "POST"}, {"Content-Type", "application/json"}};
    request.body = MessageBody(inCondition, inStackTrace);
    ++_inFlight;
    // The answer is not read and a failed post is not retried.
    Platform::WebRequests::Send(std::move(request), [this, alive = std::weak_ptr<bool>(_alive)](
                                                        const Platform::WebResponse&) {
        if (alive.lock()) OnPostDone();
    });
}

void TarnRemoteReporter::OnPostDone() {
    // With two posts open, the first answer leaves 1 and returns; the one that brings the count to
    // 0 writes the warning.
    if (--_inFlight > 0 || _dropped == 0) return;
    // A warning, so that the line is not itself reported.
    Platform::Log::Warning("[TarnRemoteReporter] " + std::to_string(_dropped) +
                           " error reports were dropped while others were being sent");
    _dropped = 0;
}

} // namespace App
