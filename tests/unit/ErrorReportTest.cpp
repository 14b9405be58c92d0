// Error reports to the chat webhook: one post per distinct stack, none for warnings or without
// an address, the exact message body, no secrets in it, and a bounded number of posts in flight;
// the crash log, with or without an address, and its bound.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "LocalBackend.h"
#include "TestEngine.h"
#include "app/TarnRemoteReporter.h"
#include "platform/Backend.h"
#include "platform/BuildSettings.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"

using namespace Platform;
using Json = nlohmann::ordered_json;

namespace {

class ErrorReportTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Offline: every post is recorded and answers on the next frame without a network.
        WebRequests::SetOnline(false);
        WebRequests::TakeRecords();
    }
    void TearDown() override {
        BuildSettings::SetErrorWebhook("");
        DataTest::TearDown();
    }
    // A reporter fed from the log as the application's is.
    void Feed(App::TarnRemoteReporter& reporter) {
        handler = Log::AddHandler(
            [&reporter](LogType type, const std::string& text, const std::string& stack) {
                if (type == LogType::Error || type == LogType::Exception)
                    reporter.SendToRemote(text, stack);
            });
    }
    int handler = 0;
};

const char* kHook =
    "https://chat.example.com/services/T00000000/B00000000/XXXXXXXXXXXXXXXXXXXXXXXX";

// Each depth of recursion logs from a different call stack.
[[gnu::noinline]] void FailAtDepth(int depth) {
    if (depth > 0)
        FailAtDepth(depth - 1);
    else
        Log::Error("[Test] deep failure");
    asm volatile("" ::: "memory"); // keeps the call from becoming a jump
}

} // namespace

TEST_F(ErrorReportTest, TenIdenticalErrorsGiveOnePostAndAWarningNone) {
    App::TarnRemoteReporter reporter(kHook, "Findlet", "1.0.4");
    Feed(reporter);
    for (int i = 0; i < 10; ++i)
        Log::Error("[Test] the same fault");
    Log::Warning("[Test] only a warning");
    Log::RemoveHandler(handler);
    auto posts = WebRequests::TakeRecords();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].url.find("XXXX"), std::string::npos) << "the address holds the secret";
    auto body = Json::parse(posts[0].body);
    EXPECT_EQ(body["text"], "Exception Occured : aos v1.0.4 Findlet");
    ASSERT_EQ(body["attachments"].size(), 2u);
    EXPECT_EQ(body["attachments"][0].dump(),
              R"({"color":"ff5040","title":"Exception type","text":"[Test] the same fault"})");
    EXPECT_EQ(body["attachments"][1]["color"], "50ff40");
    EXPECT_EQ(body["attachments"][1]["title"], "Callstack");
    // A real stack: the test's own function is in it.
    EXPECT_NE(body["attachments"][1]["text"].get<std::string>().find("ErrorReportTest"),
              std::string::npos);
}

TEST_F(ErrorReportTest, WithoutAnAddressOrWithAPlainHttpOneNothingIsSent) {
    for (const char* url : {"", "http://chat.example.com/services/a/b/c", "ftp://x"}) {
        App::TarnRemoteReporter reporter(url, "Findlet", "1.0.4");
        reporter.SendToRemote("fault", "stack");
        EXPECT_FALSE(reporter.Enabled()) << url;
    }
    EXPECT_TRUE(WebRequests::TakeRecords().empty());
    // The warning about the address never quotes it.
    for (const auto& line : logs)
        EXPECT_EQ(line.find("chat.example.com"), std::string::npos) << line;
}

TEST_F(ErrorReportTest, AddressesInTheMessageLoseTheirQuery) {
    App::TarnRemoteReporter reporter(kHook, "Findlet", "1.0.4");
    std::string body = reporter.MessageBody(
        "GET https://db.example.com/users/1.json?auth=SECRET-TOKEN failed", "#0 Read");
    EXPECT_EQ(body.find("SECRET-TOKEN"), std::string::npos);
    EXPECT_NE(body.find("https://db.example.com/users/1.json?"), std::string::npos);
}

TEST_F(ErrorReportTest, ABurstOfNewFaultsKeepsTwoPostsInFlightAndCountsTheRest) {
    App::TarnRemoteReporter reporter(kHook, "Findlet", "1.0.4");
    Feed(reporter);
    for (int depth = 0; depth < 10; ++depth)
        FailAtDepth(depth);
    Log::RemoveHandler(handler);
    EXPECT_EQ(WebRequests::TakeRecords().size(), 2u);
    EXPECT_EQ(reporter.InFlight(), 2);
    Frames(2); // the offline answers arrive
    EXPECT_EQ(reporter.InFlight(), 0);
    EXPECT_EQ(LogsWith("8 error reports were dropped").size(), 1u);
}

TEST_F(ErrorReportTest, TheApplicationReportsFromTheLogWithTheSettingsAddress) {
    BuildSettings::SetErrorWebhook(kHook);
    App::AppCommon app;
    app.InitErrorSend();
    Log::Error("[Test] through the application");
    Log::Warning("[Test] a warning");
    Frames(1); // handed to the main thread
    auto posts = WebRequests::TakeRecords();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].body.find("through the application"), std::string::npos);
    app.OnDestroy();
}

TEST_F(ErrorReportTest, WithoutAnAddressErrorsStillReachTheCrashLog) {
    App::AppCommon app;
    app.InitErrorSend();
    Log::Error("[Test] no webhook");
    Log::Warning("[Test] a warning");
    Frames(1);
    app.OnDestroy();
    EXPECT_TRUE(WebRequests::TakeRecords().empty());
    auto log = FileSystem::ReadFile(FileSystem::DataPath("crash_log.txt"));
    ASSERT_TRUE(log);
    // The message, then at once its stack.
    EXPECT_EQ(log->rfind("[Test] no webhook#0 ", 0), 0u) << *log;
    EXPECT_EQ(log->find("a warning"), std::string::npos);
}

TEST_F(ErrorReportTest, TheCrashLogKeepsItsLimitAndThePreviousLog) {
    const std::string line(Backend::kCrashLogLimit / 3, 'x');
    for (char last : {'a', 'b', 'c', 'd'})
        Backend::CrashLog(line + last);
    auto current = FileSystem::ReadFile(FileSystem::DataPath("crash_log.txt"));
    auto previous = FileSystem::ReadFile(FileSystem::DataPath("crash_log.old.txt"));
    ASSERT_TRUE(current && previous);
    EXPECT_LE(current->size(), Backend::kCrashLogLimit);
    EXPECT_EQ(*previous, line + "a\n" + line + "b\n");
    EXPECT_EQ(*current, line + "c\n" + line + "d\n");
    // One line past the limit is cut to it.
    Backend::CrashLog(std::string(2 * Backend::kCrashLogLimit, 'y'));
    current = FileSystem::ReadFile(FileSystem::DataPath("crash_log.txt"));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->size(), Backend::kCrashLogLimit);
}

TEST_F(ErrorReportTest, TheLocalWebhookReceivesThePost) {
    LocalBackend backend(dataDir + "/backend.json");
    ASSERT_FALSE(backend.Root().empty());
    WebRequests::SetOnline(true);
    App::TarnRemoteReporter reporter(backend.Root() + "webhook", "Findlet", "1.0.4");
    reporter.SendToRemote("[Test] a fault", "#0 Somewhere");
    ASSERT_EQ(reporter.InFlight(), 1);
    // The answer comes from another process: give it real time.
    for (int i = 0; i < 500 && reporter.InFlight() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Frames(1);
    }
    EXPECT_EQ(reporter.InFlight(), 0);
    EXPECT_TRUE(LogsWith("error:").empty());
}
