/*
 * Fronts the database, sign-in, push and crash-log operations with static functions over one
 * shared state. Operations that need the database first test the settings: if these are missing or
 * faulty, the callback is posted to the main thread with a fault, otherwise the call goes on to
 * the REST client. An engine reset replaces that client but keeps the settings. The push functions
 * do no more than write to the log.
 */
#include "platform/Backend.h"

#include <memory>

#include "platform/BuildSettings.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/services/RestBackend.h"

namespace Platform {

namespace {

constexpr const char* kCrashLogFile = "crash_log.txt";

struct BackendState {
    BackendSettings settings; // kept across engines: it comes from the command line
    std::unique_ptr<Services::RestBackend> rest = std::make_unique<Services::RestBackend>();
    bool pushRegistered = false;
};

// Built on first use, so static initialisers in other places can reach it whatever order they run
// in.
BackendState& State() {
    static BackendState state;
    return state;
}

// The settings are copied into the client before each operation that passes through here. A client
// made by a reset starts without them, and a later SetSettings would otherwise not reach the one
// in use.
Services::RestBackend& Rest() {
    auto& s = State();
    s.rest->settings = s.settings;
    return *s.rest;
}

const bool resetRegistered = Engine::RegisterReset([] {
    auto& s = State();
    // Answers still on their way are dropped by the request layer; the old client stays
    // valid for them until then, so it is replaced, not cleared under them.
    s.rest = std::make_unique<Services::RestBackend>();
    s.pushRegistered = false;
});

bool DatabaseConfigured() {
    return State().settings.Configured() && State().settings.Problem().empty();
}

// Without a database the operations fault, as the SDK does when it cannot reach its server.
BackendTask NoDatabase() {
    return BackendTask::Fault("no database is configured");
}

} // namespace

const BackendSettings& Backend::Settings() {
    return State().settings;
}

void Backend::SetSettings(BackendSettings settings) {
    State().settings = std::move(settings);
}

// The status is settled during the call and delivered afterwards through the main thread's queue.
// The build setting "unavailable" wins over everything; next, present settings count as available
// or invalid by their Problem text; the build setting "available" matters just when settings are
// missing. In that last case the status is Available, yet database operations still fault, because
// DatabaseConfigured looks at the settings alone.
void Backend::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    const auto& settings = State().settings;
    const std::string& choice = BuildSettings::Backend();
    DependencyStatus status;
    if (choice == "unavailable")
        status = DependencyStatus::UnavailableDisabled;
    else if (settings.Configured())
        status = settings.Problem().empty() ? DependencyStatus::Available
                                            : DependencyStatus::UnavailableInvalid;
    else // without settings, --backend available runs the sinks with no database behind them
        status = choice == "available" ? DependencyStatus::Available
                                       : DependencyStatus::UnavailableMissing;
    if (status == DependencyStatus::UnavailableInvalid)
        Log::Warning("Backend settings: " + settings.Problem());
    // The status is captured by value, so settings changed before the callback runs do not alter
    // the answer.
    MainThread::Post([status, done = std::move(done)] {
        if (done) done(status);
    });
}

std::string_view Backend::StatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached when the value matches none of the enumerators, as a cast integer might.
    return "UnavailableOther";
}

// An absent callback is allowed here: the posted task tests it before calling.
void Backend::SignInAnonymously(TaskCallback done) {
    if (!DatabaseConfigured()) {
        MainThread::Post([done = std::move(done)] {
            if (done) done(NoDatabase());
        });
        return;
    }
    Rest().SignInAnonymously(std::move(done));
}

// Reads the client directly, since the id of a signed-in user does not depend on the settings.
std::string Backend::CurrentUserId() {
    return State().rest->UserId();
}

// The handler is stored on the current client. A reset makes a new client without handlers, so it
// has to be set again after one; the same holds for OnIdTokenChanged.
void Backend::OnStateChanged(std::function<void()> handler) {
    State().rest->onStateChanged = std::move(handler);
}

void Backend::OnIdTokenChanged(std::function<void(const std::string&)> handler) {
    State().rest->onIdTokenChanged = std::move(handler);
}

void Backend::Read(const DatabasePath& path, ReadCallback done) {
    if (!DatabaseConfigured()) {
        // The key is copied out now because path is the caller's reference and may be gone when
        // the task runs. The snapshot carries this key even though nothing was read.
        MainThread::Post([key = path.LastKey(), done = std::move(done)] {
            if (done) done(NoDatabase(), DataSnapshot::Missing(key));
        });
        return;
    }
    Rest().Read(path, std::move(done));
}

void Backend::Replace(const DatabasePath& path, std::string rawJson, TaskCallback done) {
    if (!DatabaseConfigured()) {
        MainThread::Post([done = std::move(done)] {
            if (done) done(NoDatabase());
        });
        return;
    }
    Rest().Replace(path, std::move(rawJson), std::move(done));
}

void Backend::Remove(const DatabasePath& path, TaskCallback done) {
    if (!DatabaseConfigured()) {
        MainThread::Post([done = std::move(done)] {
            if (done) done(NoDatabase());
        });
        return;
    }
    Rest().Remove(path, std::move(done));
}

void Backend::ReadText(const DatabasePath& path,
                       std::function<void(bool ok, const std::string& text)> done) {
    if (!DatabaseConfigured()) {
        MainThread::Post([done = std::move(done)] {
            // The temporary task lives until the whole call expression ends, so the reference to
            // its text is valid during done but must not be kept after it.
            if (done) done(false, NoDatabase().errors.front().text);
        });
        return;
    }
    Rest().ReadText(path, std::move(done));
}

void Backend::RegisterPush(std::function<void(const std::string&)> onToken,
                           std::function<void(const std::string&)> onMessage) {
    // The desktop has no push service: the handlers stay registered, and no token ever comes.
    (void)onToken;
    (void)onMessage;
    // The flag limits the notice to one for each engine; the reset clears it.
    if (State().pushRegistered) return;
    State().pushRegistered = true;
    Log::Info("Push messaging: this desktop build has no push service; no registration token "
              "will arrive");
}

void Backend::SubscribeTopic(const std::string& topic) {
    Log::Info("Push messaging: no subscription to " + topic + " on this desktop build");
}

// A fault logged every frame must not fill the player's disk, hence the limit. A failure is not
// logged: the log's errors would come back here.
void Backend::CrashLog(std::string_view line) {
    // One byte is held back for the newline, so even an overlong line gives an entry of at most
    // kCrashLogLimit bytes, the same limit the file is given.
    std::string text(line.substr(0, kCrashLogLimit - 1));
    text += '\n';
    FileSystem::AppendToLog(FileSystem::DataPath(kCrashLogFile), text, kCrashLogLimit);
}

} // namespace Platform
