// The backend client against the local server: the database's REST semantics, sign-in and
// the sign-in kept across starts, safe paths, and how every fault of the server reaches the
// caller.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

#include "CaseName.h"
#include "EngineFixture.h"
#include "LocalBackend.h"
#include "platform/Backend.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"
#include "platform/core/Services.h"
#include "platform/services/RestBackend.h"

namespace {

// Always reports a network, so requests really go out and a failure comes from the server under
// test, not from the device.
class OnlineDevice : public Platform::Core::DeviceServices {
public:
    Platform::DeviceLocale SystemLocale() override { return {"en", "US"}; }
    bool IsNetworkReachable() override { return true; }
    void OpenURL(const std::string&) override {}
};

class BackendClientTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->SetDeviceServices(std::make_unique<OnlineDevice>());
        logHandler =
            Platform::Log::AddHandler([this](Platform::LogType, const std::string& text,
                                             const std::string&) { logs.push_back(text); });
    }
    void TearDown() override {
        Platform::Log::RemoveHandler(logHandler);
        Platform::FileSystem::SimulateReadFailure({}, 0);
        server.reset();
        Platform::Backend::SetSettings({});
        EngineFixture::TearDown();
    }

    // The game started again on the same data folder (and the same server).
    void Restart() {
        StartEngine();
        engine->SetDeviceServices(std::make_unique<OnlineDevice>());
    }

    std::string SignInFile() const {
        return dataDir + "/" + Platform::Services::RestBackend::kSignInFile;
    }

    // The requests sent since the last call, as "METHOD /path?query".
    static std::vector<std::string> Sent() {
        std::vector<std::string> seen;
        for (auto& r : Platform::WebRequests::TakeRecords())
            seen.push_back(r.method + " " + r.url.substr(r.url.find('/', 8)));
        return seen;
    }

    size_t LogsWith(const std::string& text) const {
        return std::count_if(logs.begin(), logs.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    // The server with, unless a fault is asked for, two messages for the device "dev 1".
    void Serve(const std::string& fault = "none", double timeout = 10, int port = 0,
               const std::string& store = "tree") {
        std::string seed = dataDir + "/seed.json";
        std::ofstream(seed)
            << R"({"messages": {"dev 1": {"zeta": {"type": 1}, "alpha": {"type": 2}}},
                                   "connect_reward": {"cr1": {"cash": 5}}})";
        server.reset();
        server.emplace(dataDir + "/" + store + ".sqlite", seed, fault, port);
        ASSERT_FALSE(server->Root().empty()) << "the local backend did not start";
        Platform::BackendSettings settings;
        settings.databaseUrl = server->Root();
        settings.authUrl = server->Root();
        settings.apiKey = "test-key";
        settings.timeoutSeconds = timeout;
        Platform::Backend::SetSettings(settings);
    }

    // Runs frames until `done` is set (bounded by real time, as the worker answers in it).
    template <class Flag> void Await(const Flag& done, double seconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // For an optional, `done` means that it holds a value, so an answer of false also ends the
        // wait.
        while (!done && std::chrono::steady_clock::now() < end) {
            Frames(1);
            // Gives the worker thread time to answer instead of spinning through frames.
            usleep(1000);
        }
        ASSERT_TRUE(done) << "no answer came back";
    }

    Platform::BackendTask SignIn() {
        std::optional<Platform::BackendTask> task;
        Platform::Backend::SignInAnonymously([&](const Platform::BackendTask& t) { task = t; });
        Await(task);
        // After a wait without an answer, already reported by Await, the default task stands in
        // for it.
        return task.value_or(Platform::BackendTask{});
    }

    std::pair<Platform::BackendTask, Platform::DataSnapshot> Read(const Platform::DatabasePath& p) {
        std::optional<std::pair<Platform::BackendTask, Platform::DataSnapshot>> result;
        Platform::Backend::Read(p, [&](const Platform::BackendTask& t,
                                       const Platform::DataSnapshot& s) { result.emplace(t, s); });
        Await(result);
        return result.value_or(std::pair<Platform::BackendTask, Platform::DataSnapshot>{});
    }

    // No text means remove the node, any text means replace it; the result is whether the task
    // completed.
    bool Write(const Platform::DatabasePath& p, std::optional<std::string> json) {
        std::optional<bool> ok;
        auto done = [&](const Platform::BackendTask& t) { ok = t.Completed(); };
        if (json)
            Platform::Backend::Replace(p, *json, done);
        else
            Platform::Backend::Remove(p, done);
        Await(ok);
        return ok.value_or(false);
    }

    static Platform::DatabasePath Path(std::initializer_list<std::string_view> keys) {
        // Throws if a key is refused, so this helper is for good keys only.
        return Platform::DatabasePath::Of(keys).value();
    }

    std::optional<LocalBackend> server;
    std::vector<std::string> logs;
    int logHandler = 0;
};

// The server binds a device to the first sign-in that uses it: a start that signed up anew
// would lose the device's inbox. The next start refreshes the kept sign-in instead.
TEST_F(BackendClientTest, TheNextStartKeepsTheSignInAndItsDevice) {
    Serve();
    ASSERT_TRUE(SignIn().Completed());
    std::string user = Platform::Backend::CurrentUserId();
    ASSERT_EQ(Read(Path({"messages", "dev 1"})).second.children.size(), 2u); // binds "dev 1"
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(SignInFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    auto kept = Platform::Services::RestBackend::ParseKeptSignIn(
        Platform::FileSystem::ReadFile(SignInFile()).value_or(""), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->userId, user);

    Restart();
    Sent();
    ASSERT_TRUE(SignIn().Completed());
    EXPECT_EQ(Platform::Backend::CurrentUserId(), user);
    auto [task, inbox] = Read(Path({"messages", "dev 1"}));
    EXPECT_TRUE(task.Completed());
    EXPECT_EQ(inbox.children.size(), 2u);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"POST /v1/token?key=(key)",
                                                "GET /messages/dev%201.json?auth=(token)"}));

    // Without the file the game would be another user, whom the device's paths refuse.
    ASSERT_TRUE(Platform::FileSystem::Remove(SignInFile()));
    Restart();
    ASSERT_TRUE(SignIn().Completed());
    EXPECT_NE(Platform::Backend::CurrentUserId(), user);
    EXPECT_FALSE(Read(Path({"messages", "dev 1"})).first.Completed());

    for (auto& line : logs)
        EXPECT_EQ(line.find(kept->refreshToken), std::string::npos) << "the token in: " << line;
}

// A server that cannot answer says nothing about the token: the start fails, and the sign-in
// stays kept for the next one rather than being replaced by a new user's.
TEST_F(BackendClientTest, AFailedRefreshAtStartKeepsTheSignIn) {
    Serve();
    ASSERT_TRUE(SignIn().Completed());
    std::string before = Platform::FileSystem::ReadFile(SignInFile()).value_or("");
    int port = server->Port();

    Serve("500", 10, port);
    Restart();
    Sent();
    EXPECT_FALSE(SignIn().Completed());
    EXPECT_EQ(Sent(), std::vector<std::string>{"POST /v1/token?key=(key)"});
    EXPECT_EQ(Platform::FileSystem::ReadFile(SignInFile()).value_or(""), before);
}

struct KeptFileCase {
    std::string name;
    std::string text;   // the file's content
    int readError = 0;  // or a file that cannot be read
    std::string logged; // the one line that says why a new user signs up
};

class KeptSignInFileTest : public BackendClientTest,
                           public ::testing::WithParamInterface<KeptFileCase> {};

// The file is outside data: whatever it holds, the game signs in, as a new user where the file
// cannot be used, and keeps the new sign-in in its place.
TEST_P(KeptSignInFileTest, AnUnusableFileLeadsToASignUp) {
    Serve();
    std::ofstream(SignInFile(), std::ios::binary) << GetParam().text;
    Platform::FileSystem::SimulateReadFailure(GetParam().readError ? SignInFile() : "",
                                              GetParam().readError);
    ASSERT_TRUE(SignIn().Completed());
    Platform::FileSystem::SimulateReadFailure({}, 0);
    EXPECT_EQ(Sent().back(), "POST /v1/accounts:signUp?key=(key)");
    EXPECT_EQ(LogsWith(GetParam().logged), 1u);
    EXPECT_EQ(LogsWith("secret"), 0u) << "a token from the file reached the log";
    auto kept = Platform::Services::RestBackend::ParseKeptSignIn(
        Platform::FileSystem::ReadFile(SignInFile()).value_or(""), nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->userId, Platform::Backend::CurrentUserId());
}

const std::string kUnusable = "cannot be used";

INSTANTIATE_TEST_SUITE_P(
    Files, KeptSignInFileTest,
    ::testing::Values(
        KeptFileCase{"Empty", "", 0, kUnusable},
        KeptFileCase{"CutOff", R"({"version": 1, "refreshToken": "secret)", 0, kUnusable},
        KeptFileCase{"NotAnObject", R"(["secret"])", 0, kUnusable},
        KeptFileCase{"OtherVersion", R"({"version": 2, "refreshToken": "secret", "userId": "u"})",
                     0, kUnusable},
        KeptFileCase{"TokenNotText", R"({"version": 1, "refreshToken": 7, "userId": "u"})", 0,
                     kUnusable},
        KeptFileCase{"NoUser", R"({"version": 1, "refreshToken": "secret"})", 0, kUnusable},
        KeptFileCase{"ControlInUser",
                     "{\"version\": 1, \"refreshToken\": \"secret\", \"userId\": \"u\\n\"}", 0,
                     kUnusable},
        KeptFileCase{"TooLarge",
                     R"({"version": 1, "refreshToken": ")" + std::string(20000, 's') +
                         R"(", "userId": "u"})",
                     0, kUnusable},
        KeptFileCase{"Unreadable", "", EACCES, kUnusable},
        // Well formed, but the server knows no such token: it refuses the refresh.
        KeptFileCase{"UnknownToken", R"({"version": 1, "refreshToken": "secret", "userId": "u"})",
                     0, "Token refresh failed: INVALID_REFRESH_TOKEN"}),
    NameOfCase<KeptFileCase>);

TEST_F(BackendClientTest, DatabaseSpeaksTheRestFormAfterSignIn) {
    Serve();
    // Without a token the server refuses: the read faults instead of reading an empty node.
    EXPECT_EQ(Read(Path({"connect_reward"})).first.state, Platform::BackendTask::State::Faulted);

    ASSERT_TRUE(SignIn().Completed());
    EXPECT_FALSE(Platform::Backend::CurrentUserId().empty());

    auto [missingTask, missing] = Read(Path({"messages", "nobody"}));
    EXPECT_TRUE(missingTask.Completed()) << "a missing node is an empty snapshot, not a fault";
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.key, "nobody");

    // Children come in the order of the reply's text, not sorted.
    auto [task, node] = Read(Path({"messages", "dev 1"}));
    ASSERT_TRUE(task.Completed());
    ASSERT_EQ(node.children.size(), 2u);
    EXPECT_EQ(node.children[0].key, "zeta");
    EXPECT_EQ(node.children[1].key, "alpha");

    // Deleting one message leaves its sibling.
    ASSERT_TRUE(Write(Path({"messages", "dev 1", "zeta"}), std::nullopt));
    auto [afterTask, after] = Read(Path({"messages", "dev 1"}));
    ASSERT_EQ(after.children.size(), 1u);
    EXPECT_EQ(after.children[0].key, "alpha");

    // A device writes its own user node, and nothing of the operators'.
    EXPECT_TRUE(Write(Path({"users", "dev 1"}), R"({"cash": 10})"));
    EXPECT_FALSE(Write(Path({"connect_reward", "cr1"}), R"({"cash": 100000})"));
    EXPECT_FALSE(Write(Path({"messages", "dev 1", "m9"}), R"({"cash": 999})"));

    // Not JSON is refused before it leaves the device.
    EXPECT_FALSE(Write(Path({"users", "dev 1"}), "{not json"));

    auto records = Platform::WebRequests::TakeRecords();
    ASSERT_FALSE(records.empty());
    for (auto& r : records) {
        EXPECT_EQ(r.url.find("test-key"), std::string::npos) << r.url;
        EXPECT_EQ(r.url.find("auth=") == std::string::npos ||
                      r.url.find("auth=(token)") != std::string::npos,
                  true)
            << "a token in " << r.url;
    }
}

TEST_F(BackendClientTest, TheTokenIsRefreshedBeforeItExpires) {
    Serve();
    ASSERT_TRUE(SignIn().Completed());
    auto methods = [] {
        std::vector<std::string> seen;
        for (auto& r : Platform::WebRequests::TakeRecords())
            seen.push_back(r.method + " " + r.url.substr(r.url.find('/', 8)));
        return seen;
    };
    methods();
    EXPECT_TRUE(Read(Path({"connect_reward"})).first.Completed());
    EXPECT_EQ(methods(), std::vector<std::string>{"GET /connect_reward.json?auth=(token)"});

    engine->Frame(3400); // the token of an hour has less than five minutes left
    EXPECT_TRUE(Read(Path({"connect_reward"})).first.Completed())
        << "the refreshed token was not taken";
    auto seen = methods();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "POST /v1/token?key=(key)");
    EXPECT_EQ(seen[1], "GET /connect_reward.json?auth=(token)");
}

// The sign-in outlives a restart of the server; a server that lost it answers 401 once, and
// the client signs in again and repeats the request.
TEST_F(BackendClientTest, ARestartedServerKeepsTheSignInOrIsSignedIntoAgain) {
    Serve();
    ASSERT_TRUE(SignIn().Completed());
    int port = server->Port();
    ASSERT_TRUE(Write(Path({"users", "dev 1"}), R"({"cash": 1})"));

    Serve("none", 10, port); // the same store
    Platform::WebRequests::TakeRecords();
    EXPECT_TRUE(Write(Path({"users", "dev 1"}), R"({"cash": 2})"));
    EXPECT_EQ(Platform::WebRequests::TakeRecords().size(), 1u) << "signed in again for nothing";

    Serve("none", 10, port, "another"); // a server that knows no sign-in
    EXPECT_TRUE(Read(Path({"connect_reward"})).first.Completed());
    std::vector<std::string> seen;
    for (auto& r : Platform::WebRequests::TakeRecords())
        seen.push_back(r.method + " " + r.url.substr(r.url.find('/', 8)));
    EXPECT_EQ(seen, (std::vector<std::string>{"GET /connect_reward.json?auth=(token)",
                                              "POST /v1/token?key=(key)",
                                              "POST /v1/accounts:signUp?key=(key)",
                                              "GET /connect_reward.json?auth=(token)"}));
    // Once only: a server that refuses the new sign-in too is a failure, not a loop.
}

TEST(DatabasePathTest, KeysFromOutsideCannotReachAnotherNode) {
    using namespace std::string_view_literals;
    // The last key needs its length of 5 spelled out, as a plain C string would end at the zero
    // byte and pass as "nul".
    for (std::string_view bad : {""sv, "a/b"sv, ".."sv, "a.b"sv, "$x"sv, "#"sv, "[0]"sv, "a]"sv,
                                 "tab\there"sv, std::string_view("nul\0x", 5)})
        EXPECT_FALSE(Platform::DatabasePath::Of({"messages", bad})) << bad;
    auto path = Platform::DatabasePath::Of({"messages", "d 1", "m%2F?&"});
    ASSERT_TRUE(path);
    // The percent sign is encoded itself, so "%2F" inside a key travels as "%252F" and decodes to
    // the same three characters, never to a slash that would split the path.
    EXPECT_EQ(path->Encoded(), "messages/d%201/m%252F%3F%26");
    EXPECT_EQ(path->LastKey(), "m%2F?&");
}

// `name` becomes part of the test's name, `fault` is the word that tells the local server how to
// misbehave.
struct FaultCase {
    std::string name;
    std::string fault;
};

class BackendFaultTest : public BackendClientTest,
                         public ::testing::WithParamInterface<FaultCase> {};

// Every way the server can fail ends in a fault, promptly, never in a snapshot or a success.
TEST_P(BackendFaultTest, EveryFaultFailsTheOperation) {
    // A short time-out keeps the hanging case quick: three operations take at most 3 × 1.5 = 4.5
    // s, below the 8 s checked at the end.
    Serve(GetParam().fault, 1.5);
    auto started = std::chrono::steady_clock::now();
    auto signIn = SignIn();
    // The read and the removal still run after the failed sign-in, as they too must end in a fault
    // and not wait for a token.
    auto [readTask, snapshot] = Read(Path({"messages", "dev1"}));
    bool removed = Write(Path({"messages", "dev1", "m1"}), std::nullopt);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(signIn.Completed());
    EXPECT_FALSE(readTask.Completed());
    EXPECT_FALSE(snapshot.exists);
    EXPECT_FALSE(removed);
    EXPECT_LT(seconds, 8) << "the time-outs did not hold";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BackendFaultTest,
    ::testing::Values(FaultCase{"Refused", "refuse"}, FaultCase{"Hanging", "hang"},
                      FaultCase{"Delayed", "delay"}, FaultCase{"Status500", "500"},
                      FaultCase{"Status401", "401"}, FaultCase{"Truncated", "truncated"},
                      FaultCase{"NotJson", "nonjson"}, FaultCase{"OverTheCap", "oversize"}),
    NameOfCase<FaultCase>);

} // namespace
