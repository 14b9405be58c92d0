// Connections that stall or idle do not keep new clients waiting, one address holds a bounded
// number of them, and wrong admin keys are answered ever more slowly, up to a bound.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "RunningServer.h"

namespace {

// A connection to the server from a loopback address of the test's choosing.
int ConnectFrom(const std::string& source, int port) {
    // Binding before connecting fixes the source address that the server sees. The source port
    // stays 0, so the system picks a free one. The caller owns the returned descriptor and must
    // close it; -1 means that no connection was made.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // The conditions stop at the first failure, so bind and connect never run on a bad descriptor,
    // and one already opened is closed before returning.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// Reads once, up to 4096 bytes, which serves for finding the status line but need not be the whole
// reply. A short send, a closed connection or an error gives an empty string, in which no status
// is found. The descriptor stays open, so the connection still counts for its address.
std::string Exchange(int fd, const std::string& request) {
    if (send(fd, request.data(), request.size(), 0) != ssize_t(request.size())) return {};
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

// Content-Length 2 covers the body {}. There is no Connection: close, and HTTP/1.1 keeps a
// connection open by default, so a served connection can go on being held.
const std::string kSignUp = "POST /v1/accounts:signUp?key=k HTTP/1.1\r\nHost: x\r\n"
                            "Content-Length: 2\r\n\r\n{}";

TEST(ConnectionTest, IdleAndStalledConnectionsLeaveNewClientsServed) {
    RunningServer server;
    ASSERT_GT(server.Port(), 0);
    // Many idle connections and many that stop halfway through their headers, spread over
    // addresses as many clients would be.
    std::vector<int> held;
    for (int i = 0; i < 400; ++i) {
        int fd = ConnectFrom("127.0.0." + std::to_string(2 + i % 50), server.Port());
        ASSERT_GE(fd, 0);
        // Odd passes send 37 bytes, the exact length of this text, which ends inside a header
        // name. Even passes send nothing.
        if (i % 2) send(fd, "GET /connect_reward.json HTTP/1.1\r\nHo", 37, 0);
        held.push_back(fd);
    }
    // The clock starts once all 400 connections are held, so only the new client's own wait is
    // measured.
    auto started = std::chrono::steady_clock::now();
    auto client = server.Client();
    auto reply = client.Post("/v1/accounts:signUp?key=k", "{}", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    for (int fd : held)
        close(fd);
}

TEST(ConnectionTest, OneAddressHoldsABoundedNumberOfConnections) {
    FindletBackend::ServerOptions options;
    options.maxConnectionsPerAddress = 4;
    RunningServer server(StoreKind::SQLite, options);
    ASSERT_GT(server.Port(), 0);
    std::vector<int> open;
    for (int i = 0; i < 4; ++i) {
        // Each connection gets its answer before the next one opens, so the server has surely
        // counted it.
        open.push_back(ConnectFrom("127.0.0.9", server.Port()));
        EXPECT_NE(Exchange(open.back(), kSignUp).find("200 OK"), std::string::npos);
    }
    int fifth = ConnectFrom("127.0.0.9", server.Port());
    // The connection over the limit is told so with a 503 and not just dropped.
    EXPECT_NE(Exchange(fifth, kSignUp).find("503"), std::string::npos);
    // Another address is served, and so is this one once a connection of it closes.
    int other = ConnectFrom("127.0.0.10", server.Port());
    EXPECT_NE(Exchange(other, kSignUp).find("200 OK"), std::string::npos);
    close(open.back());
    open.pop_back();
    // The server notices the close in its own time; without this pause the next connection could
    // still be counted as the fifth.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int again = ConnectFrom("127.0.0.9", server.Port());
    EXPECT_NE(Exchange(again, kSignUp).find("200 OK"), std::string::npos);
    for (int fd : open)
        close(fd);
    for (int fd : {fifth, other, again})
        close(fd);
}

TEST(AdminKeyTest, RefusalsOfOneAddressAreAnsweredEverMoreSlowlyUpToABound) {
    using FindletBackend::AdminAuth;
    using std::chrono::milliseconds;
    // Failures up to kFreeFailures cost no wait, the next one costs kFirstDelay, and the one after
    // that twice as much, until kMaxDelay caps the growth.
    EXPECT_EQ(AdminAuth::DelayAfter(1), milliseconds(0));
    EXPECT_EQ(AdminAuth::DelayAfter(AdminAuth::kFreeFailures), milliseconds(0));
    EXPECT_EQ(AdminAuth::DelayAfter(AdminAuth::kFreeFailures + 1), AdminAuth::kFirstDelay);
    EXPECT_EQ(AdminAuth::DelayAfter(AdminAuth::kFreeFailures + 2), AdminAuth::kFirstDelay * 2);
    EXPECT_EQ(AdminAuth::DelayAfter(1000), AdminAuth::kMaxDelay);

    RunningServer server;
    auto client = server.Client();
    std::string missing = client.Get("/.json")->body;
    std::chrono::steady_clock::duration last{};
    // Two passes more than the free ones, each with a different wrong key. last keeps only the
    // final pass, which must take at least kFirstDelay * 2 by the rule checked above.
    for (int i = 0; i < AdminAuth::kFreeFailures + 2; ++i) {
        auto started = std::chrono::steady_clock::now();
        auto reply = client.Get("/.json", {{"Authorization", "Bearer wrong-" + std::to_string(i)}});
        last = std::chrono::steady_clock::now() - started;
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 401);
        EXPECT_EQ(reply->body, missing) << "a wrong key is told apart from a missing one";
    }
    EXPECT_GE(last, AdminAuth::kFirstDelay * 2);
    // The right key is still taken.
    EXPECT_EQ(client.Get("/.json", {{"Authorization", "Bearer " + kTestAdminKey}})->status, 200);
}

TEST(AdminKeyTest, TheKeyIsASettingAndNeverBuiltIn) {
    using FindletBackend::AdminAuth;
    std::string error;
    // Cleared first, so that a value set in the shell running the tests cannot decide the outcome.
    unsetenv("FINDLET_ADMIN_KEY");
    EXPECT_EQ(AdminAuth::LoadKey("", error), std::string()) << "a key without a setting";
    // The line break at the end is cut off, so it does not become part of the key.
    setenv("FINDLET_ADMIN_KEY", "from-the-environment\n", 1);
    EXPECT_EQ(AdminAuth::LoadKey("", error), "from-the-environment");
    unsetenv("FINDLET_ADMIN_KEY");
    // A named source that cannot be read gives no value and fills error, unlike the missing
    // setting above, which gives an empty key.
    EXPECT_FALSE(AdminAuth::LoadKey("/nonexistent/admin-key", error));
    EXPECT_FALSE(error.empty());

    // With an empty key nothing matches, not even an empty candidate, so a server without the
    // setting accepts no key.
    AdminAuth none("");
    EXPECT_FALSE(none.IsKey(""));
    EXPECT_FALSE(none.IsKey("anything"));
    AdminAuth set("k3y");
    EXPECT_TRUE(set.IsKey("k3y"));
    // One character too few or too many fails: the comparison covers the whole key, not a common
    // beginning.
    EXPECT_FALSE(set.IsKey("k3"));
    EXPECT_FALSE(set.IsKey("k3yy"));
}

} // namespace
