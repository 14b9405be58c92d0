/*
 * Checks the backend settings and overlays them with environment variables. Configured tells
 * whether the required values are present, and Problem goes further and describes the first fault
 * it finds, with an empty text meaning the settings can be used. FromEnvironment does no checking
 * itself, so its result still has to pass through Problem.
 */
#include <cstdlib>

#include "platform/Backend.h"

namespace Platform {

namespace {

// An address the backend can be reached at: http or https, a host, ending in "/".
bool IsRoot(const std::string& url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0)
        rest = std::string_view(url).substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = std::string_view(url).substr(7);
    else
        return false;
    // A slash straight after the scheme means there is no host. The ending slash is required
    // because request paths are appended to the address as they are.
    if (rest.empty() || rest.front() == '/' || url.back() != '/') return false;
    // Spaces, control characters and non-ASCII bytes are refused, and so are "?" and "#", after
    // which an appended path would no longer count as a path.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '?' || c == '#') return false;
    return true;
}

} // namespace

bool BackendSettings::Configured() const {
    return !databaseUrl.empty() && !authUrl.empty() && !apiKey.empty();
}

std::string BackendSettings::Problem() const {
    if (!Configured()) return "the backend settings are missing (databaseUrl, authUrl, apiKey)";
    if (!IsRoot(databaseUrl)) return "databaseUrl is not an http(s) address ending in \"/\"";
    if (!IsRoot(authUrl)) return "authUrl is not an http(s) address ending in \"/\"";
    // This one may be empty: the token refresh then uses authUrl.
    if (!tokenUrl.empty() && !IsRoot(tokenUrl))
        return "tokenUrl is not an http(s) address ending in \"/\"";
    // Just the scheme is checked here; no ending slash is asked for.
    if (!analyticsUrl.empty() && analyticsUrl.rfind("http://", 0) != 0 &&
        analyticsUrl.rfind("https://", 0) != 0)
        return "analyticsUrl is not an http(s) address";
    for (unsigned char c : apiKey)
        if (c <= 0x20 || c >= 0x7f) return "apiKey holds characters a key cannot";
    for (unsigned char c : databaseNamespace)
        if (c <= 0x20 || c >= 0x7f) return "namespace holds characters a name cannot";
    return {};
}

BackendSettings Backend::FromEnvironment(BackendSettings base) {
    auto read = [](const char* name, std::string& out) {
        // An unset variable leaves the base value, while one set to an empty text replaces it with
        // an empty text.
        if (const char* value = std::getenv(name)) out = value;
    };
    read("FINDLET_DATABASE_URL", base.databaseUrl);
    read("FINDLET_AUTH_URL", base.authUrl);
    read("FINDLET_TOKEN_URL", base.tokenUrl);
    read("FINDLET_API_KEY", base.apiKey);
    read("FINDLET_DATABASE_NAMESPACE", base.databaseNamespace);
    read("FINDLET_ANALYTICS_URL", base.analyticsUrl);
    // When the variable is set, "1" turns the option on and any other value, "true" included,
    // turns it off even if base had it on.
    if (const char* plain = std::getenv("FINDLET_PLAIN_FETCH"))
        base.plainFetch = std::string(plain) == "1";
    return base;
}

} // namespace Platform
