// The database's REST form on both stores: what is stored reads back in its order, the access
// rules hold for device tokens, bodies past a limit change nothing, and sign-ins and writes
// outlive a restart.

#include <gtest/gtest.h>

#include "RunningServer.h"

namespace {

using FindletBackend::Json;

// Each test here starts the whole server on an empty store and talks to it over HTTP, once for
// each kind of store. Requests go through Send; Admin adds the admin key as a bearer header, and
// AsDevice adds a device's token to the query. A test typically seeds data as admin, acts as a
// device, then reads back as admin, because a status alone does not show what was stored. The
// batch test goes past HTTP to the store itself. Restart replaces the store object, so a reference
// taken from server.store() must not be kept across it.
class DatabaseRestTest : public testing::TestWithParam<StoreKind> {
protected:
    // The port stays -1 when the store or the listener failed to start. A fatal failure in SetUp
    // makes gtest skip the test body, so no test goes on to use a store that was not opened.
    void SetUp() override { ASSERT_GT(server.Port(), 0); }

    struct Reply {
        int status = 0;
        std::string body;
        // Parsing with exceptions off turns a body that is not JSON into a discarded value.
        // Calling value() on that still throws, so check is_object() first where the answer may be
        // something else.
        Json json() const { return Json::parse(body, nullptr, false); }
    };
    Reply Send(const std::string& method, const std::string& target, const std::string& body = {},
               const httplib::Headers& headers = {}) {
        // A new client for each request takes the port of the moment, which matters after Restart,
        // as the server then binds a free port anew.
        auto client = server.Client();
        // GET and DELETE ignore the body argument, and a method not named here is sent as POST.
        httplib::Result r =
            method == "GET"      ? client.Get(target, headers)
            : method == "PUT"    ? client.Put(target, headers, body, "application/json")
            : method == "PATCH"  ? client.Patch(target, headers, body, "application/json")
            : method == "DELETE" ? client.Delete(target, headers)
                                 : client.Post(target, headers, body, "application/json");
        // With no answer at all the reply has status 0, so a test's status check fails instead of
        // reading an empty result.
        if (!r) return {};
        return {r->status, r->body};
    }
    Reply Admin(const std::string& method, const std::string& path, const std::string& body = {}) {
        return Send(method, path, body, {{"Authorization", "Bearer " + kTestAdminKey}});
    }
    Json SignUp() {
        return Send("POST", "/v1/accounts:signUp?key=test", R"({"returnSecureToken":true})").json();
    }
    // The token is appended as "?auth=", so the path must not bring a query of its own. Tokens
    // without an idToken send an empty one.
    Reply AsDevice(const Json& tokens, const std::string& method, const std::string& path,
                   const std::string& body = {}) {
        return Send(method, path + "?auth=" + tokens.value("idToken", ""), body);
    }

    // The parameter is already set when gtest constructs the fixture, so GetParam() works in this
    // initializer. A fixture is made for each test, so none sees what another stored.
    RunningServer server{GetParam()};
};

TEST_P(DatabaseRestTest, NodesReadBackInTheOrderTheyWereWritten) {
    EXPECT_EQ(Admin("PUT", "/messages/dev1.json",
                    R"({"zeta": {"type": 1, "tags": [1, "two"]}, "alpha": {"type": 2}})")
                  .status,
              200);
    // The body is compared as text, so order counts: a store that sorted its keys would answer
    // alpha before zeta and fail here.
    EXPECT_EQ(Admin("GET", "/messages/dev1.json").body,
              R"({"zeta":{"type":1,"tags":[1,"two"]},"alpha":{"type":2}})");
    // A key that extends another ("dev1-b") is a sibling, never a child.
    Admin("PUT", "/messages/dev1-b.json", R"({"x": 1})");
    EXPECT_EQ(Admin("GET", "/messages/dev1/alpha/type.json").body, "2");
    EXPECT_EQ(Admin("GET", "/messages/dev1-b.json").body, R"({"x":1})");

    // PATCH sets members; null or {} removes, and parents left empty go with them.
    Admin("PATCH", "/messages/dev1.json", R"({"alpha": null, "beta": {"cash": 5}})");
    // beta is new and comes after zeta, which keeps its place though the PATCH did not name it.
    EXPECT_EQ(Admin("GET", "/messages/dev1.json").body,
              R"({"zeta":{"type":1,"tags":[1,"two"]},"beta":{"cash":5}})");
    Admin("DELETE", "/messages/dev1/zeta.json");
    Admin("PUT", "/messages/dev1/beta.json", "{}");
    // With zeta deleted and beta set to {}, dev1 has no member left, so it reads as null and is
    // also gone from its parent. Its sibling dev1-b must survive, which a removal by the bare
    // prefix "dev1" would break.
    EXPECT_EQ(Admin("GET", "/messages/dev1.json").body, "null");
    EXPECT_EQ(Admin("GET", "/messages.json").body, R"({"dev1-b":{"x":1}})");

    // A value below a leaf replaces the leaf; a leaf over a subtree replaces the subtree.
    Admin("PUT", "/users/u.json", "7");
    Admin("PUT", "/users/u/name.json", R"("Ann")");
    EXPECT_EQ(Admin("GET", "/users.json").body, R"({"u":{"name":"Ann"}})");
    Admin("PUT", "/users.json", R"("flat")");
    EXPECT_EQ(Admin("GET", "/users.json").body, R"("flat")");
    // The old child must be gone from the store as well, not just hidden under the new leaf
    // "flat".
    EXPECT_EQ(Admin("GET", "/users/u.json").body, "null");
}

TEST_P(DatabaseRestTest, ADeviceTokenReachesOnlyItsOwnPaths) {
    Admin("PUT", "/connect_reward.json", R"({"cr1": {"cash": 100}})");
    Admin("PUT", "/messages/devA.json", R"({"m1": {"cash": 10}, "m2": {"cash": 20}})");
    Admin("PUT", "/messages/devB.json", R"({"m1": {"cash": 30}})");
    // The order of first use decides who owns a device. b has to read devB before the table below
    // runs; otherwise a's own request would be the first and would bind devB to a, and the
    // expected 403s would not come.
    Json a = SignUp(), b = SignUp();
    ASSERT_FALSE(a.value("idToken", "").empty());
    // devB is bound to b by its first use.
    EXPECT_EQ(AsDevice(b, "GET", "/messages/devB.json").status, 200);

    // The rows share one store and run from top to bottom, so order matters: a's first request for
    // devA binds that device to a, and the PATCH to 6 coins follows the PUT of 5.
    struct Case {
        const char* method;
        const char* path;
        const char* body;
        int status;
    } cases[] = {
        {"GET", "/connect_reward.json", "", 200},
        {"GET", "/connect_reward/cr1.json", "", 200},
        {"GET", "/messages/devA.json", "", 200},
        {"DELETE", "/messages/devA/m1.json", "", 200},
        {"PUT", "/users/devA.json", R"({"coins": 5})", 200},
        {"PATCH", "/users/devA.json", R"({"coins": 6})", 200},
        // Another device's paths, once bound to another sign-in.
        {"GET", "/messages/devB.json", "", 403},
        {"DELETE", "/messages/devB/m1.json", "", 403},
        {"PUT", "/users/devB.json", R"({"coins": 5})", 403},
        // Its own inbox is not its to fill or empty whole.
        {"PUT", "/messages/devA/m9.json", R"({"cash": 999})", 403},
        {"PATCH", "/messages/devA.json", R"({"m9": {"cash": 999}})", 403},
        {"DELETE", "/messages/devA.json", "", 403},
        {"GET", "/users/devA.json", "", 403},
        // Operators' paths and the root.
        {"PATCH", "/connect_reward/cr1.json", R"({"cash": 100000})", 403},
        {"PUT", "/connect_reward.json", "{}", 403},
        {"GET", "/.json", "", 403},
        {"PUT", "/.json", "{}", 403},
        {"DELETE", "/.json", "", 403},
        {"GET", "/messages.json", "", 403},
        {"GET", "/new_device_messages.json", "", 403},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        EXPECT_EQ(AsDevice(a, c.method, c.path, c.body).status, c.status);
    }
    // The refused writes must also have had no effect: devB keeps its 30 after the refused DELETE,
    // and cr1 its 100 after the PATCH to 100000. The 6 coins show that a's permitted PATCH was
    // stored.
    EXPECT_EQ(Admin("GET", "/messages/devB.json").body, R"({"m1":{"cash":30}})");
    EXPECT_EQ(Admin("GET", "/connect_reward.json").body, R"({"cr1":{"cash":100}})");
    EXPECT_EQ(Admin("GET", "/users/devA.json").body, R"({"coins":6})");

    // No token, an unknown one, a device token as a bearer, a wrong admin key: one answer.
    std::string device = a.value("idToken", "");
    // Any signed-in device may read this path, so only the credential can be the reason for
    // refusal. That gives 401, where a known device that reaches too far gets 403. The last row is
    // the right key with one character more, so matching a prefix is not enough.
    std::vector<std::pair<std::string, httplib::Headers>> refused = {
        {"/connect_reward.json", {}},
        {"/connect_reward.json?auth=not-a-token", {}},
        {"/connect_reward.json", {{"Authorization", "Bearer " + device}}},
        {"/connect_reward.json", {{"Authorization", "Bearer wrong-key"}}},
        {"/connect_reward.json?auth=" + kTestAdminKey + "x", {}},
    };
    // The body is compared too, so the answer cannot tell a missing credential from a wrong one.
    for (auto& [target, headers] : refused) {
        auto reply = Send("GET", target, {}, headers);
        EXPECT_EQ(reply.status, 401) << target;
        EXPECT_EQ(reply.body, R"({"error":"Permission denied"})") << target;
    }
    // The admin key also as the protocol's credential parameter.
    EXPECT_EQ(Send("GET", "/.json?auth=" + kTestAdminKey).status, 200);
}

TEST_P(DatabaseRestTest, ANewDeviceGetsTheGiftsOnceWhenItIsFirstUsed) {
    // The gifts have to be in place before a device's first request, since that is when they are
    // handed out.
    Admin("PUT", "/new_device_messages.json",
          R"({"m_welcome": {"cash": 100}, "m_news": {"cash": 0}})");
    Json a = SignUp();
    // Nobody wrote to this inbox: the GET itself binds devA to a and fills it, in the order of the
    // gifts.
    EXPECT_EQ(AsDevice(a, "GET", "/messages/devA.json").body,
              R"({"m_welcome":{"cash":100},"m_news":{"cash":0}})");
    EXPECT_EQ(AsDevice(a, "DELETE", "/messages/devA/m_welcome.json").status, 200);
    // A gift taken away stays away. Filling in whatever is missing on each read would bring
    // m_welcome back.
    EXPECT_EQ(AsDevice(a, "GET", "/messages/devA.json").body, R"({"m_news":{"cash":0}})");
    // Another sign-in on the same device gets neither the device nor its gifts again.
    Json b = SignUp();
    EXPECT_EQ(AsDevice(b, "GET", "/messages/devA.json").status, 403);
    EXPECT_EQ(AsDevice(a, "GET", "/messages/devA.json").body, R"({"m_news":{"cash":0}})");
}

TEST_P(DatabaseRestTest, ABodyPastALimitIsRefusedAndChangesNothing) {
    Admin("PUT", "/users/u.json", R"({"keep": 1})");
    // deep(5000) is 10000 bytes, well under the 32 KiB cap set below, so its 400 comes from the
    // nesting and not from the size.
    auto deep = [](int levels) {
        return std::string(size_t(levels), '[') + std::string(size_t(levels), ']');
    };
    // Wraps the number 1 in that many objects: nested(2) gives {"k":{"k":1}}.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += R"({"k":)";
        return text + "1" + std::string(size_t(levels), '}');
    };
    struct Case {
        const char* name;
        std::string target, body;
        int status;
    } cases[] = {
        {"invalid UTF-8 in a key of the path", "/users/u/x%FF.json", "1", 400},
        {"an encoded slash", "/users/u/a%2Fb.json", "1", 400},
        {"a key of the body with a slash", "/users/u.json", R"({"a/b": 1})", 400},
        {"a key of the body that is a dot path", "/users/u.json", R"({"..": 1})", 400},
        {"a key of the body with a dollar", "/users/u.json", R"({"$x": 1})", 400},
        {"an empty key in the body", "/users/u.json", R"({"": 1})", 400},
        {"a NUL in a key of the body", "/users/u.json", R"({"a\u0000b": 1})", 400},
        {"a key inside an array", "/users/u.json", R"([{"a.b": 1}])", 400},
        {"invalid UTF-8 in a string", "/users/u.json", "\"\xff\"", 400},
        {"5000 levels deep", "/users/u.json", deep(5000), 400},
        {"65 levels deep", "/users/u.json", nested(65), 400},
        {"not JSON", "/users/u.json", "{not json", 400},
        {"over the body cap", "/users/u.json", "\"" + std::string(64 << 10, 'x') + "\"", 413},
    };
    FindletBackend::ServerOptions small;
    // 32 << 10 is 32768 bytes, and the last row's body is 65536 characters and two quotes, 65538
    // bytes, hence its 413.
    small.maxBodyBytes = 32 << 10;
    // The restart keeps the store, so the {"keep":1} written before it is what each row is checked
    // against.
    server.Restart(small);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Admin("PUT", c.target, c.body).status, c.status);
        // Read after each row, so the trace names the one that changed something. The paths with a
        // bad key lie below u, so a write that slipped through would show here.
        EXPECT_EQ(Admin("GET", "/users/u.json").body, R"({"keep":1})");
    }
    // Every later write still works, and the limit's own depth is taken.
    EXPECT_EQ(Admin("PUT", "/users/v.json", nested(63)).status, 200);
    EXPECT_EQ(Admin("GET", "/users/v.json").body, Json::parse(nested(63)).dump());
}

TEST_P(DatabaseRestTest, SignInsOutliveARestartAndRefreshKeepsTheUser) {
    Json a = SignUp();
    EXPECT_EQ(AsDevice(a, "PUT", "/users/devA.json", "1").status, 200);
    server.Restart();
    // Needs both the sign-in and the binding of devA to have been stored: an unknown token would
    // get 401, another user 403.
    EXPECT_EQ(AsDevice(a, "PUT", "/users/devA.json", "2").status, 200);
    // The body is form text although Send labels it application/json, so the endpoint must not
    // depend on the content type.
    auto refreshed = Send("POST", "/v1/token?key=test",
                          "grant_type=refresh_token&refresh_token=" + a.value("refreshToken", ""))
                         .json();
    ASSERT_TRUE(refreshed.is_object());
    EXPECT_EQ(refreshed.value("user_id", ""), a.value("localId", ""));
    // The refresh answer spells its names differently (id_token, user_id), so the new token is put
    // under idToken, where AsDevice looks for it.
    Json again{{"idToken", refreshed.value("id_token", "")}};
    // devA belongs to a's user, so a 200 shows that the new token acts for that same user.
    EXPECT_EQ(AsDevice(again, "PUT", "/users/devA.json", "3").status, 200);
    EXPECT_EQ(
        Send("POST", "/v1/token?key=test", "grant_type=refresh_token&refresh_token=nope").status,
        400);
}

TEST_P(DatabaseRestTest, ABatchIsWrittenWholeOrNotAtAll) {
    using FindletBackend::WriteOp;
    auto& store = server.store();
    ASSERT_TRUE(store.Write({{WriteOp::Kind::Put, {"messages", "d1", "m"}, Json{{"cash", 1}}},
                             {WriteOp::Kind::Put, {"messages", "d2", "m"}, Json{{"cash", 1}}}}));
    // The second step fails (a PATCH needs an object): the first is not kept.
    EXPECT_FALSE(store.Write({{WriteOp::Kind::Delete, {"messages", "d1"}, nullptr},
                              {WriteOp::Kind::Patch, {"messages", "d2"}, Json(5)}}));
    // d1 is still there although its delete came first in the failed batch, so that step was
    // undone.
    EXPECT_EQ(store.Get({"messages"})->dump(), R"({"d1":{"m":{"cash":1}},"d2":{"m":{"cash":1}}})");

    // A module's own table beside the tree, in one transaction with a batch.
    ASSERT_TRUE(store.Transaction({{WriteOp::Kind::Delete, {"messages", "d1"}, nullptr}},
                                  [](FindletBackend::SqlSession& sql) {
                                      // Joined with &&, so a failure of either statement makes the
                                      // callback return false. The quote and semicolon in the id
                                      // travel as a bound parameter and must come back as plain
                                      // text.
                                      return sql.Execute("CREATE TABLE IF NOT EXISTS sent "
                                                         "(id TEXT PRIMARY KEY, n BIGINT)") &&
                                             sql.Execute("INSERT INTO sent VALUES ($1, $2)",
                                                         {"it's; DROP TABLE nodes", "3"});
                                  }));
    std::optional<FindletBackend::SqlSession::Rows> rows;
    ASSERT_TRUE(store.Read([&](FindletBackend::SqlSession& sql) {
        // Keeps the rows for the checks after the callback and returns whether the query gave any
        // result object, so a failed query fails the Read.
        return bool(rows = sql.Query("SELECT id, n FROM sent WHERE n > $1", {"2"}));
    }));
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0][0], "it's; DROP TABLE nodes");
    // The delete of d1 was committed together with the module's table.
    EXPECT_EQ(store.Get({"messages"})->dump(), R"({"d2":{"m":{"cash":1}}})");
}

// Runs each test above once per store, with the store's name at the end of the test's name. The
// PostgreSQL half fails, and is not skipped, when FINDLET_TEST_POSTGRES is unset.
INSTANTIATE_TEST_SUITE_P(Stores, DatabaseRestTest,
                         testing::Values(StoreKind::SQLite, StoreKind::PostgreSQL), StoreName);

} // namespace
