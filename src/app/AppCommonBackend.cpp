// AppCommon's online operations: thin wrappers over Platform::Backend that log as the game's
// support staff expect and hand every outcome to the caller's callback on the main thread.

#include "app/AppCommon.h"
#include "platform/Analytics.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace App {

// Carries the backend's start-up check, anonymous sign-in, database reads, writes and deletes, and
// push registration. Each database operation first turns its text keys into a checked path, and a
// refused path is logged and never reaches the backend. Results come back as a task that
// LogTaskCompletion logs and reduces to the bool that decides what the caller's callback gets. The
// dependency status and the signed-in user id are static, so the callbacks capture only the
// caller's functions, not the application object.
Platform::DependencyStatus AppCommon::dependencyStatus =
    Platform::DependencyStatus::UnavailableOther;
std::string AppCommon::_backendUid;

namespace {

// Both statics return to their starting values on an engine reset, so a new run does not see the
// previous run's availability or user id.
[[maybe_unused]] const bool kBackendResetRegistered = Platform::Engine::RegisterReset([] {
    AppCommon::dependencyStatus = Platform::DependencyStatus::UnavailableOther;
    AppCommon::_backendUid.clear();
});

constexpr const char* kPushTopic = "/topics/all";

// "messages/ID/MSG" as checked keys; nullopt when a key is empty or one the database refuses.
std::optional<Platform::DatabasePath> ParsePath(const std::string& path) {
    std::vector<std::string> keys;
    size_t start = 0;
    // The "<=" lets an empty last key through: "messages/" gives "messages" and "", and an empty
    // path gives one empty key. With "<" the trailing slash would vanish and the path would name
    // the parent node instead of being refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        keys.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    switch (keys.size()) {
    case 1:
        return Platform::DatabasePath::Of({keys[0]});
    case 2:
        return Platform::DatabasePath::Of({keys[0], keys[1]});
    case 3:
        return Platform::DatabasePath::Of({keys[0], keys[1], keys[2]});
    default:
        return std::nullopt; // the game's paths are at most three keys deep
    }
}

void RefusePath(const std::string& operation, const std::string& path) {
    // At most 200 characters of the path are logged, which keeps a long key from flooding the log.
    Platform::Log::Error(operation + ": refused the path \"" + path.substr(0, 200) +
                         "\", which holds a key the database cannot hold");
}

} // namespace

bool AppCommon::IsBackendAvailable() {
    return dependencyStatus == Platform::DependencyStatus::Available;
}

void AppCommon::Backend_Init(CALLBACK_BOOLEAN callback) {
    Platform::Log::Info("Backend_Init");
    Platform::Backend::CheckAndFixDependencies([callback](Platform::DependencyStatus status) {
        // Stored before the callback runs, so that IsBackendAvailable already answers for this
        // check when the caller continues.
        dependencyStatus = status;
        bool available = status == Platform::DependencyStatus::Available;
        std::string name(Platform::Backend::StatusName(status));
        // No backend configured (or turned off for the run) is how the game plays offline, not
        // a fault: errors go to the error reporter, and this would send one every start.
        if (status == Platform::DependencyStatus::UnavailableMissing ||
            status == Platform::DependencyStatus::UnavailableDisabled)
            Platform::Log::Info("Playing offline: no online backend is configured (" + name + ")");
        else if (!available)
            Platform::Log::Error("Could not resolve all backend dependencies: " + name);
        if (callback) callback(available);
    });
}

// Both unfinished outcomes give false, and a fault also logs one line per error. An error with
// code "X" and text "Y" is logged as "AuthError.X: Y", and one without a code as just "Y".
// Everything goes out at Info level, because Error lines feed the error reporter.
bool AppCommon::LogTaskCompletion(const Platform::BackendTask& task, const std::string& operation) {
    switch (task.state) {
    case Platform::BackendTask::State::Canceled:
        Platform::Log::Info(operation + " canceled.");
        return false;
    case Platform::BackendTask::State::Faulted:
        Platform::Log::Info(operation + " encounted an error.");
        for (auto& error : task.errors) {
            std::string prefix = error.code.empty() ? "" : "AuthError." + error.code + ": ";
            Platform::Log::Info(prefix + error.text);
        }
        return false;
    case Platform::BackendTask::State::Completed:
        Platform::Log::Info(operation + " completed");
        return true;
    }
    // Reached only if the state holds none of the listed values; such a task counts as not
    // completed.
    return false;
}

void AppCommon::Backend_LoginAnonymous(CALLBACK_BOOLEAN callback) {
    std::string current = Platform::Backend::CurrentUserId();
    if (!current.empty()) Platform::Log::Info("auth.CurrentUser " + current);
    // Both handlers are registered before the sign-in starts, so they are already in place for the
    // changes it causes.
    Platform::Backend::OnStateChanged([] {
        Platform::Analytics::SetAnalyticsCollectionEnabled(true);
        Platform::Analytics::SetUserProperty(Platform::Analytics::UserPropertySignUpMethod,
                                             "Anonymous");
    });
    Platform::Backend::OnIdTokenChanged(
        [](const std::string& what) { Platform::Log::Info("IdTokenChanged " + what); });
    Platform::Backend::SignInAnonymously([callback](const Platform::BackendTask& task) {
        std::string uid = Platform::Backend::CurrentUserId();
        // A failed sign-in or an empty id leaves the stored id as it was.
        if (task.Completed() && !uid.empty()) _backendUid = uid;
        bool ok = LogTaskCompletion(task, "Sign-in");
        if (callback) callback(ok);
    });
}

void AppCommon::Backend_SyncUserData(CALLBACK_BOOLEAN callback, const std::string&,
                                     const std::string& json) {
    std::string uid = DEVICE_UID();
    if (uid.empty()) return;
    // The node is keyed by the device's identifier, not by the id from the anonymous sign-in.
    auto path = Platform::DatabasePath::Of({"users", uid});
    if (!path) return RefusePath("Backend_SyncUserData", "users/" + uid);
    Platform::Backend::Replace(*path, json, [callback](const Platform::BackendTask& task) {
        bool ok = LogTaskCompletion(task, "SyncUserData");
        if (callback) callback(ok);
    });
}

void AppCommon::Backend_FetchDataBase(CALLBACK_SNAPSHOT onComplete, CALLBACK_VOID onFail,
                                      const std::string&, const std::string& path) {
    auto checked = ParsePath(path);
    if (!checked) {
        RefusePath("Backend_FetchDataBase", path);
        // The failure goes through DelayCall instead of running here, so onFail does not run
        // inside the caller's own call.
        DelayCall(
            [onFail] {
                if (onFail) onFail();
            },
            0);
        return;
    }
    Platform::Backend::Read(*checked, [onComplete, onFail](const Platform::BackendTask& task,
                                                           const Platform::DataSnapshot& snapshot) {
        if (!LogTaskCompletion(task, "FetchDataBase")) {
            if (onFail) onFail();
        } else if (onComplete) {
            // The pointer refers to this callback's parameter, so onComplete must copy whatever it
            // needs later.
            onComplete(&snapshot);
        }
    });
}

void AppCommon::Backend_RemoveDataBase(CALLBACK_BOOLEAN callback, const std::string&,
                                       const std::string& path) {
    // DeleteMessageData's "messages/" + uid + "/" + msgID splits into three keys here, the deepest
    // path ParsePath accepts.
    auto checked = ParsePath(path);
    if (!checked) {
        RefusePath("Backend_RemoveDataBase", path);
        DelayCall(
            [callback] {
                if (callback) callback(false);
            },
            0);
        return;
    }
    Platform::Backend::Remove(*checked, [callback](const Platform::BackendTask& task) {
        bool ok = LogTaskCompletion(task, "RemoveDataBase");
        if (callback) callback(ok);
    });
}

void AppCommon::Backend_RegistMessage(CALLBACK_VOID) {
    Platform::Backend::RegisterPush(OnTokenReceived, OnMessageReceived);
}

void AppCommon::OnTokenReceived(const std::string&) {
    Platform::Log::Info("Received a push registration token");
    // Subscribing happens here rather than in Backend_RegistMessage, so it waits until a token has
    // arrived. The token itself is kept out of the log.
    Platform::Backend::SubscribeTopic(kPushTopic);
}

void AppCommon::OnMessageReceived(const std::string& sender) {
    Platform::Log::Info("Received a new message from: " + sender);
}

} // namespace App
