#pragma once
// The online backend as game code sees it: the dependency check, anonymous sign-in, the realtime
// database (read once, replace, delete), push messaging and the crash-report log (analytics is
// platform/Analytics.h).
// Every operation answers on the main thread; its outcome says whether it completed, faulted
// (with the errors) or was cancelled, the way a mobile backend SDK reports a task.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

struct DataSnapshot {
    struct Child {
        std::string key;
        std::string rawJson;
    };

    std::string key;     // the node's last path segment
    std::string rawJson; // the node's own JSON text; empty when it does not exist
    bool exists = false;
    std::vector<Child> children; // an object's members (an array's items keyed "0", "1", ...)

    // The snapshot of a node that holds nothing.
    static DataSnapshot Missing(std::string key) {
        DataSnapshot snapshot;
        snapshot.key = std::move(key);
        return snapshot;
    }

    // The snapshot of a node from the body of a REST read: "null" (or a body that is not JSON)
    // is a node that does not exist.
    static DataSnapshot FromRestReply(std::string key, std::string_view body) {
        DataSnapshot snapshot;
        snapshot.key = std::move(key);
        if (NestsTooDeep(body)) return snapshot;
        auto json = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
        if (json.is_discarded() || json.is_null()) return snapshot;
        snapshot.exists = true;
        snapshot.rawJson = std::string(body);
        auto dump = [](const nlohmann::ordered_json& j) {
            return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        };
        if (json.is_object()) {
            for (auto& [name, value] : json.items())
                snapshot.children.push_back({name, dump(value)});
        } else if (json.is_array()) {
            for (size_t i = 0; i < json.size(); ++i)
                snapshot.children.push_back({std::to_string(i), dump(json[i])});
        }
        return snapshot;
    }

private:
    // Database nodes nest a few levels; a far deeper body is refused before the recursive
    // writer could run off the stack.
    static bool NestsTooDeep(std::string_view text) {
        int depth = 0;
        bool inString = false;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > 64) return true;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return false;
    }
};

// A path in the database, built from segments. A segment is a database key: not empty and free
// of "/", ".", "$", "#", "[", "]" and control characters, so that a key from outside data (a
// device id, a message id a server sent) can only ever name its own node.
class DatabasePath {
public:
    static bool IsValidKey(std::string_view segment);
    // nullopt when a segment is not a valid key.
    static std::optional<DatabasePath> Of(std::initializer_list<std::string_view> segments);

    const std::vector<std::string>& Segments() const { return segments_; }
    std::string Encoded() const; // each segment percent-encoded, joined by "/"
    std::string LastKey() const; // the node's own key; empty for the root

private:
    std::vector<std::string> segments_;
};

// Where the backend lives, from the --settings file ("backend": {...}) or the environment.
// None of these has a built-in value: without them the backend is unavailable.
struct BackendSettings {
    std::string databaseUrl;       // database root, ending in "/"
    std::string authUrl;           // sign-in root, e.g. "https://HOST/" (before "v1/accounts:")
    std::string tokenUrl;          // token refresh root (before "v1/token"); empty: authUrl
    std::string apiKey;            // sign-in key, sent as the "key" query parameter
    std::string databaseNamespace; // the "ns" query parameter, for local database servers
    std::string analyticsUrl;      // event collection endpoint; empty: JSON lines in a file
    bool plainFetch = false;       // inbox reads by plain GET of the REST form (development)
    double timeoutSeconds = 10;    // whole request, connecting included

    bool Configured() const; // all of databaseUrl, authUrl, apiKey given
    // Empty when usable; else one line saying what is wrong (never quoting the key).
    std::string Problem() const;
};

// The outcome of the backend's dependency check; only Available lets its services run.
enum class DependencyStatus {
    Available,
    UnavailableDisabled, // the command line turned it off
    UnavailableInvalid,  // settings present but not well-formed
    UnavailableMissing,  // no backend settings
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther, // the check has not run
};

struct BackendTask {
    enum class State { Completed, Faulted, Canceled };
    struct Error {
        std::string code; // the sign-in error's code name ("INVALID_API_KEY"); empty otherwise
        std::string text;
    };
    State state = State::Faulted;
    std::vector<Error> errors; // for a faulted task, flattened

    bool Completed() const { return state == State::Completed; }
    static BackendTask Success() { return {State::Completed, {}}; }
    static BackendTask Fault(std::string text, std::string code = {}) {
        return {State::Faulted, {{std::move(code), std::move(text)}}};
    }
};

class Backend {
public:
    using TaskCallback = std::function<void(const BackendTask&)>;
    using ReadCallback = std::function<void(const BackendTask&, const DataSnapshot&)>;

    static const BackendSettings& Settings();
    static void SetSettings(BackendSettings settings);
    // The settings from the environment: FINDLET_DATABASE_URL, FINDLET_AUTH_URL,
    // FINDLET_TOKEN_URL, FINDLET_API_KEY, FINDLET_DATABASE_NAMESPACE, FINDLET_ANALYTICS_URL,
    // FINDLET_PLAIN_FETCH ("1" or "0");
    // each one given overrides the same value of `base`.
    static BackendSettings FromEnvironment(BackendSettings base);

    // Checks, and where it can fixes, what the backend needs on this device: its settings, and
    // the command line's --backend choice; done receives the status on the main thread.
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    static std::string_view StatusName(DependencyStatus status);

    // Anonymous sign-in; the token is refreshed before it expires while the process runs.
    static void SignInAnonymously(TaskCallback done);
    static std::string CurrentUserId(); // empty before the first sign-in
    // Runs after every change of the signed-in user (sign-in, sign-out); replaces an earlier one.
    static void OnStateChanged(std::function<void()> handler);
    // Runs with a short description (never the token) whenever the id token changes.
    static void OnIdTokenChanged(std::function<void(const std::string&)> handler);

    // Realtime database, with the signed-in user's token. Reading a node that holds nothing
    // completes with a snapshot that does not exist.
    static void Read(const DatabasePath& path, ReadCallback done);
    static void Replace(const DatabasePath& path, std::string rawJson, TaskCallback done);
    static void Remove(const DatabasePath& path, TaskCallback done);
    // The plain REST read of a node for development builds: the reply's text as it came, or
    // the error text of a network or HTTP failure (ok false).
    static void ReadText(const DatabasePath& path,
                         std::function<void(bool ok, const std::string& text)> done);

    // Push messaging: the handlers get the registration token and a message's sender.
    static void RegisterPush(std::function<void(const std::string& token)> onToken,
                             std::function<void(const std::string& sender)> onMessage);
    static void SubscribeTopic(const std::string& topic);

    // The crash-report log: one line appended to a file in the data folder, which keeps at
    // most kCrashLogLimit bytes and the log before it.
    static void CrashLog(std::string_view line);
    static constexpr size_t kCrashLogLimit = 256 * 1024;
};

} // namespace Platform
