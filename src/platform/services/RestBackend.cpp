#include "platform/services/RestBackend.h"

#include <algorithm>
#include <charconv>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace Platform::Services {

namespace {

using Json = nlohmann::ordered_json;

// Refresh this long before the token's end, so a request never goes out with a token that
// expires on its way.
constexpr double kRefreshMargin = 300;

// The sign-in service's error: {"error": {"message": "CODE", ...}}, else the HTTP answer.
BackendTask AuthFault(const WebResponse& response) {
    if (!response.error.empty()) return BackendTask::Fault(response.error);
    // With exceptions off, a body that is not JSON gives a discarded value, which fails the
    // is_object test and leads to the general message below.
    Json j = Json::parse(response.body, nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_object() &&
        j["error"].contains("message") && j["error"]["message"].is_string()) {
        // The task keeps the whole message as its text. A message without a space is its own code,
        // because find then returns npos.
        std::string message = j["error"]["message"].get<std::string>();
        // "CODE : details" carries its code first.
        std::string code = message.substr(0, message.find(' '));
        return BackendTask::Fault(message, code);
    }
    return BackendTask::Fault("sign-in answered " + response.Describe());
}

BackendTask DatabaseFault(const WebResponse& response) {
    if (!response.error.empty()) return BackendTask::Fault(response.error);
    std::string text = "the database answered HTTP " + std::to_string(response.status);
    // An HTML error page or an empty body simply adds nothing to the status text.
    Json j = Json::parse(response.body, nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_string())
        text += ": " + j["error"].get<std::string>();
    return BackendTask::Fault(text);
}

// The database answers a write with JSON; a 2xx page of something else (a proxy, a captive
// portal) did not do the write, and a delete reported done would pay a reward.
BackendTask WriteOutcome(const WebResponse& response) {
    if (!response.Succeeded()) return DatabaseFault(response);
    // An empty body fails this test, while a bare null passes as valid JSON.
    if (!Json::accept(response.body))
        return BackendTask::Fault("the database answered a body that is not JSON");
    return BackendTask::Success();
}

// Gives an empty text both for a missing key and for a value of another type, so a number counts
// as absent.
std::string Text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

WebRequest JsonPost(std::string url, std::string loggedUrl, std::string body) {
    WebRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.loggedUrl = std::move(loggedUrl);
    request.body = std::move(body);
    request.headers.push_back({"Content-Type", "application/json"});
    request.maxResponseBytes = 64 << 10;
    return request;
}

// The token service's no to a refresh token (unknown, expired, its user gone), as opposed to no
// answer or a fault of the service, which says nothing about the token.
bool Refused(const WebResponse& response) {
    return response.error.empty() &&
           (response.status == 400 || response.status == 401 || response.status == 403);
}

// A kept sign-in is a few hundred bytes; anything far larger is not one.
constexpr size_t kMaxKeptSignInBytes = 16 << 10;

bool IsKeptText(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return false;
    // The user id reaches the log, and neither ever needs a control character.
    for (unsigned char c : it->get_ref<const std::string&>())
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// The kept sign-in, or nullopt when there is none or it cannot be used (logged).
std::optional<RestBackend::KeptSignIn> LoadSignIn() {
    std::string path = FileSystem::DataPath(RestBackend::kSignInFile);
    auto file = FileSystem::Read(path, kMaxKeptSignInBytes);
    if (file.status == FileSystem::ReadResult::Status::Missing) return std::nullopt;
    std::string why = file.error;
    std::optional<RestBackend::KeptSignIn> kept;
    if (file.ok() && file.tooLarge)
        why = "it is too large";
    else if (file.ok())
        kept = RestBackend::ParseKeptSignIn(file.bytes, &why);
    if (!kept)
        Log::Error("The kept sign-in " + path + " cannot be used (" + why +
                   "); signing up as a new user");
    return kept;
}

// The whole text must be a positive int: "1800" gives 1800, while "1800s", "0", an empty text or
// an overflowing number falls back to one hour.
double Lifetime(const std::string& expiresIn) {
    int parsed = 0;
    auto [end, ec] = std::from_chars(expiresIn.data(), expiresIn.data() + expiresIn.size(), parsed);
    if (ec == std::errc() && end == expiresIn.data() + expiresIn.size() && parsed > 0)
        return parsed;
    return 3600;
}

} // namespace

void RestBackend::Limit(WebRequest& request) const {
    request.totalTimeoutSeconds = settings.timeoutSeconds;
    // Connecting gets at most 5 seconds and never more than the total: a timeout of 10 gives 5,
    // and one of 3 gives 3.
    request.connectTimeoutSeconds = std::min(5.0, settings.timeoutSeconds);
}

std::optional<RestBackend::TokenReply> RestBackend::ParseSignInReply(std::string_view body) {
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    // A sign-in is useless without a token and a user, so both are required. The refresh token may
    // be missing; the id token is then used without renewal.
    if (!j.is_object() || Text(j, "idToken").empty() || Text(j, "localId").empty())
        return std::nullopt;
    return TokenReply{Text(j, "idToken"), Text(j, "refreshToken"), Text(j, "localId"),
                      Lifetime(Text(j, "expiresIn"))};
}

std::optional<RestBackend::TokenReply> RestBackend::ParseRefreshReply(std::string_view body) {
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    // Here the user id is not required, since the refresh does not change the stored user.
    if (!j.is_object() || Text(j, "id_token").empty()) return std::nullopt;
    return TokenReply{Text(j, "id_token"), Text(j, "refresh_token"), Text(j, "user_id"),
                      Lifetime(Text(j, "expires_in"))};
}

std::string RestBackend::KeptSignInText(const KeptSignIn& kept) {
    Json j = {{"version", 1}, {"refreshToken", kept.refreshToken}, {"userId", kept.userId}};
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RestBackend::KeptSignIn> RestBackend::ParseKeptSignIn(std::string_view text,
                                                                    std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || *version != 1)
        return fail("not version 1");
    if (!IsKeptText(j, "refreshToken")) return fail("no usable refresh token");
    if (!IsKeptText(j, "userId")) return fail("no usable user id");
    return KeptSignIn{Text(j, "refreshToken"), Text(j, "userId")};
}

std::optional<DataSnapshot> RestBackend::ParseReadReply(std::string key, std::string_view body) {
    // Checked first so that a damaged body becomes a failure before a snapshot is built from it.
    if (!Json::accept(body.begin(), body.end())) return std::nullopt;
    return DataSnapshot::FromRestReply(std::move(key), body);
}

void RestBackend::TakeTokens(const TokenReply& reply) {
    idToken_ = reply.idToken;
    refreshToken_ = reply.refreshToken;
    userId_ = reply.userId;
    expiresAt_ = Time::realtimeAsDouble() + reply.lifetimeSeconds;
    KeepSignIn();
    if (onIdTokenChanged)
        onIdTokenChanged("id token renewed, valid for " +
                         std::to_string(int(reply.lifetimeSeconds)) + " s");
}

void RestBackend::KeepSignIn() {
    if (refreshToken_.empty() || userId_.empty()) return;
    std::string text = KeptSignInText({refreshToken_, userId_});
    if (text == keptText_) return;
    if (FileSystem::WriteFileAtomic(FileSystem::DataPath(kSignInFile), text,
                                    FileSystem::Readers::OwnerOnly))
        keptText_ = std::move(text);
}

void RestBackend::SignInAnonymously(Backend::TaskCallback done) {
    auto kept = LoadSignIn();
    if (!kept) return SignUp(std::move(done));
    keptText_ = KeptSignInText(*kept);
    Refresh(std::move(*kept), [this, done = std::move(done)](bool renewed, const WebResponse& r) {
        if (renewed) {
            if (onStateChanged) onStateChanged();
            if (done) done(BackendTask::Success());
        } else if (Refused(r)) {
            SignUp(done);
        } else if (done) {
            // No answer about the token: it stays kept, for the next start to try again.
            done(AuthFault(r));
        }
    });
}

void RestBackend::SignUp(Backend::TaskCallback done) {
    std::string root = settings.authUrl + "v1/accounts:signUp?key=";
    auto request = JsonPost(root + WebRequests::PercentEncode(settings.apiKey), root + "(key)",
                            R"({"returnSecureToken":true})");
    Limit(request);
    WebRequests::Send(std::move(request), [this, done = std::move(done)](const WebResponse& r) {
        auto reply = r.Succeeded() ? ParseSignInReply(r.body) : std::nullopt;
        if (!reply) {
            auto task =
                r.Succeeded() ? BackendTask::Fault("sign-in answered no user") : AuthFault(r);
            if (done) done(task);
            return;
        }
        TakeTokens(*reply);
        if (onStateChanged) onStateChanged();
        if (done) done(BackendTask::Success());
    });
}

void RestBackend::Refresh(KeptSignIn signIn, std::function<void(bool, const WebResponse&)> then) {
    std::string root =
        (settings.tokenUrl.empty() ? settings.authUrl : settings.tokenUrl) + "v1/token?key=";
    WebRequest request;
    request.method = "POST";
    request.url = root + WebRequests::PercentEncode(settings.apiKey);
    request.loggedUrl = root + "(key)";
    request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    request.body =
        "grant_type=refresh_token&refresh_token=" + WebRequests::PercentEncode(signIn.refreshToken);
    request.secretBody = true;
    request.maxResponseBytes = 64 << 10;
    Limit(request);
    WebRequests::Send(std::move(request), [this, signIn = std::move(signIn),
                                           then = std::move(then)](const WebResponse& r) {
        auto reply = r.Succeeded() ? ParseRefreshReply(r.body) : std::nullopt;
        if (reply) {
            // A reply may leave out what did not change.
            if (reply->refreshToken.empty()) reply->refreshToken = signIn.refreshToken;
            if (reply->userId.empty()) reply->userId = signIn.userId;
            TakeTokens(*reply);
        } else {
            Log::Warning("Token refresh failed: " + AuthFault(r).errors.front().text);
        }
        then(reply.has_value(), r);
    });
}

void RestBackend::SignInAgain(std::function<void()> then) {
    auto signUp = [this, then](bool refreshed) {
        if (refreshed) return then();
        SignUp([then](const BackendTask&) { then(); });
    };
    if (refreshToken_.empty())
        signUp(false);
    else
        Refresh({refreshToken_, userId_},
                [signUp](bool refreshed, const WebResponse&) { signUp(refreshed); });
}

void RestBackend::WithFreshToken(std::function<void()> then) {
    bool nearEnd = Time::realtimeAsDouble() + kRefreshMargin >= expiresAt_;
    if (!idToken_.empty() && nearEnd && !refreshToken_.empty())
        Refresh({refreshToken_, userId_},
                [then = std::move(then)](bool, const WebResponse&) { then(); });
    else
        then();
}

void RestBackend::Send(const std::string& method, const DatabasePath& path, std::string body,
                       WebRequests::Callback done, bool again) {
    WithFreshToken(
        [this, method, path, body = std::move(body), done = std::move(done), again]() mutable {
            std::string base = settings.databaseUrl + path.Encoded() + ".json";
            std::string query, logged;
            if (!settings.databaseNamespace.empty())
                query = "ns=" + WebRequests::PercentEncode(settings.databaseNamespace);
            logged = query;
            if (!idToken_.empty()) {
                query += (query.empty() ? "" : "&") + std::string("auth=") +
                         WebRequests::PercentEncode(idToken_);
                logged += (logged.empty() ? "" : "&") + std::string("auth=(token)");
            }
            WebRequest request;
            request.method = method;
            request.url = base + (query.empty() ? "" : "?" + query);
            request.loggedUrl = base + (logged.empty() ? "" : "?" + logged);
            request.body = body;
            if (!request.body.empty())
                request.headers.push_back({"Content-Type", "application/json"});
            request.maxResponseBytes = kMaxReplyBytes;
            Limit(request);
            bool signedIn = !idToken_.empty();
            WebRequests::Send(std::move(request), [this, method, path, body = std::move(body),
                                                   done = std::move(done), again,
                                                   signedIn](const WebResponse& r) mutable {
                if (r.status != 401 || again || !signedIn) return done(r);
                SignInAgain([this, method, path, body = std::move(body), done = std::move(done)] {
                    Send(method, path, body, done, true);
                });
            });
        });
}

void RestBackend::Read(const DatabasePath& path, Backend::ReadCallback done) {
    Send("GET", path, {}, [path, done = std::move(done)](const WebResponse& r) {
        if (!done) return;
        // A failed read still hands over a snapshot, marked missing, so the callback has to look
        // at the task to tell a failure from an absent node.
        if (!r.Succeeded()) return done(DatabaseFault(r), DataSnapshot::Missing(path.LastKey()));
        // A cut-off or foreign body is a failed read, not an empty node.
        auto snapshot = ParseReadReply(path.LastKey(), r.body);
        if (!snapshot)
            return done(BackendTask::Fault("the database answered a body that is not JSON"),
                        DataSnapshot::Missing(path.LastKey()));
        done(BackendTask::Success(), std::move(*snapshot));
    });
}

void RestBackend::Replace(const DatabasePath& path, std::string rawJson,
                          Backend::TaskCallback done) {
    // Refuses bad input before any request is made. The callback then runs inside this call,
    // before Replace returns.
    if (!Json::accept(rawJson)) {
        if (done) done(BackendTask::Fault("the value to store is not JSON"));
        return;
    }
    Send("PUT", path, std::move(rawJson), [done = std::move(done)](const WebResponse& r) {
        if (done) done(WriteOutcome(r));
    });
}

void RestBackend::Remove(const DatabasePath& path, Backend::TaskCallback done) {
    Send("DELETE", path, {}, [done = std::move(done)](const WebResponse& r) {
        // Success needs more than a 2xx status: WriteOutcome also wants a JSON body.
        if (done) done(WriteOutcome(r));
    });
}

// Passes a successful body on unchanged and, unlike Read, without testing that it is JSON. On
// failure the text is the error message, so the flag has to be checked first.
void RestBackend::ReadText(const DatabasePath& path,
                           std::function<void(bool, const std::string&)> done) {
    Send("GET", path, {}, [done = std::move(done)](const WebResponse& r) {
        if (!done) return;
        if (r.Succeeded())
            done(true, r.body);
        else
            done(false, DatabaseFault(r).errors.front().text);
    });
}

} // namespace Platform::Services
