/*
 * Recognises the admin key and slows down addresses that keep sending wrong credentials. LoadKey
 * supplies the key an object is built with; Check takes a request's bearer token through IsKey
 * and, on a mismatch, through Refused before it answers 401. Refused counts the refusal in
 * failures_, which mutex_ guards against concurrent requests, and then sleeps in the calling
 * thread.
 */
#include "AdminAuth.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "Secrets.h"

namespace FindletBackend {

namespace {

constexpr auto kForgetAfter = std::chrono::minutes(15);
constexpr size_t kMaxAddresses = 10000;

// A key file often ends in a line break, which would otherwise become part of the key and match no
// credential.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

} // namespace

std::optional<std::string> AdminAuth::LoadKey(const std::string& file, std::string& error) {
    if (file.empty()) {
        const char* env = std::getenv("FINDLET_ADMIN_KEY");
        return Trimmed(env ? env : "");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the admin key file " + file;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string key = Trimmed(text.str());
    if (key.empty()) {
        error = "the admin key file " + file + " holds no key";
        return std::nullopt;
    }
    return key;
}

std::string AdminAuth::Credential(const httplib::Request& request, bool queryToo) {
    std::string header = request.get_header_value("Authorization");
    static const std::string kBearer = "Bearer ";
    if (header.compare(0, kBearer.size(), kBearer) == 0) return header.substr(kBearer.size());
    return queryToo ? request.get_param_value("auth") : std::string();
}

bool AdminAuth::IsKey(const std::string& credential) const {
    // Without the empty checks an unset key would equal a missing credential.
    return !key_.empty() && !credential.empty() && SameSecret(credential, key_);
}

bool AdminAuth::Check(const httplib::Request& request, httplib::Response& response) {
    if (IsKey(Credential(request, false))) return true;
    Refused(request.remote_addr);
    response.status = 401;
    response.set_content(R"({"error": "Permission denied"})", "application/json");
    return false;
}

std::chrono::milliseconds AdminAuth::DelayAfter(int refusals) {
    if (refusals <= kFreeFailures) return {};
    // Refusal 4 waits 100 ms, 5 waits 200, 8 waits 1600, and 9 would wait 3200 but is cut to 3000.
    // The cap of 16 keeps the shift in range.
    int doublings = std::min(refusals - kFreeFailures - 1, 16);
    return std::min(kFirstDelay * (1 << doublings), kMaxDelay);
}

std::chrono::milliseconds AdminAuth::DelayFor(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = failures_.find(address);
    return DelayAfter(it == failures_.end() ? 0 : it->second.count);
}

void AdminAuth::Refused(const std::string& address) {
    auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        // Old entries go only when the map is full; if that frees no room, the clear below drops
        // all counts to bound the memory.
        if (failures_.size() >= kMaxAddresses)
            std::erase_if(failures_,
                          [&](auto& entry) { return now - entry.second.last > kForgetAfter; });
        if (failures_.size() >= kMaxAddresses) failures_.clear();
        auto& entry = failures_[address];
        if (now - entry.last > kForgetAfter) entry.count = 0;
        ++entry.count;
        entry.last = now;
    }
    // Sleeps outside the block above, because DelayFor takes mutex_ itself and other addresses
    // must not wait for this one.
    std::this_thread::sleep_for(DelayFor(address));
}

} // namespace FindletBackend
