// The operators' routes on a running server, on both stores: the admin key at the door, gifts
// to one device and to every device as the devices then read them, connect rewards added and
// ended, and what arrived at /collect and /webhook kept within its bounds and in the numbers.

#include <memory>

#include <gtest/gtest.h>

#include "AdminRoutes.h"
#include "OpsRecords.h"
#include "RunningServer.h"

namespace {

using FindletBackend::Json;
using FindletBackend::WriteOp;

// Every test runs once per store kind listed in the instantiation at the end. Tests act as the
// operator through Admin and as a device through DeviceRead, so what one side writes is checked by
// what the other side reads over HTTP.
class AdminRoutesTest : public testing::TestWithParam<StoreKind> {
protected:
    // The server member is built before SetUp runs, so its port can be checked here. A failed
    // ASSERT in SetUp makes GoogleTest skip the test body.
    void SetUp() override { ASSERT_GT(server.Port(), 0); }

    // Sends a POST for "POST" and a GET for any other method; the body matters only for a POST.
    // The default body is JSON null, so a POST without one sends the text "null", as the calls
    // that end a reward do. The result is false when no answer came, which is why callers assert
    // it before they read the status.
    httplib::Result Admin(const std::string& method, const std::string& path,
                          const Json& body = nullptr) {
        auto client = server.Client();
        client.set_bearer_token_auth(kTestAdminKey);
        return method == "POST" ? client.Post(path, body.dump(), "application/json")
                                : client.Get(path);
    }

    // A device's own view: signs up and reads its path with its token.
    Json DeviceRead(const std::string& path) {
        // Each call signs up a new account, so the token is not bound to the device id in the
        // path. A failure comes back as a JSON string naming the step instead of the object the
        // caller expects.
        auto client = server.Client();
        auto signUp = client.Post("/v1/accounts:signUp?key=test", "{}", "application/json");
        if (!signUp || signUp->status != 200) return "sign-up failed";
        std::string token = Json::parse(signUp->body)["idToken"];
        auto read = client.Get(path + "?auth=" + token);
        return read && read->status == 200 ? Json::parse(read->body) : Json("read failed");
    }

    // limits and arrivals must stay declared above server, because the callback handed to server
    // uses both. Members are destroyed in reverse order, so the server goes first and its routes
    // never outlive the store they refer to.
    FindletOps::ArrivalLimits limits;
    std::unique_ptr<FindletOps::ArrivalStore> arrivals;
    RunningServer server{GetParam(), {}, [this](FindletBackend::BackendServer& backend) {
                             // The callback captures this and reads limits when it runs, not when
                             // the fixture is built. That lets a test lower maxBytes and restart
                             // the server to get a store with the new bound.
                             arrivals = std::make_unique<FindletOps::ArrivalStore>(backend.store(),
                                                                                   limits);
                             std::string error;
                             // On failure ASSERT_TRUE returns from the callback, so the routes are
                             // not added over a store that did not open.
                             ASSERT_TRUE(arrivals->Open(error)) << error;
                             backend.AddModule(std::make_unique<FindletOps::AdminRoutes>(
                                 backend.store(), backend.admin(), *arrivals));
                         }};
};

// A gift in the operators' form, with a word for the type and the amount under coins. Devices read
// the same gift as type 1 with cash and msg, so a test that compares the two sides must translate
// the names.
Json Gift(long long coins) {
    return {{"type", "reward_cash"}, {"text", "A gift"}, {"coins", coins}};
}

// Missing, wrong and misplaced keys must all get 401 with the same body. A path that does not
// exist is among them, so the answer does not show a caller without the key which paths there are.
TEST_P(AdminRoutesTest, NoKeyAndAWrongKeyAreRefusedAlike) {
    auto client = server.Client();
    std::string refusal;
    for (auto [path, header] : std::vector<std::pair<std::string, std::string>>{
             {"/admin/", ""},
             {"/admin/?auth=" + kTestAdminKey + "x", ""},
             {"/admin/api/numbers", "Bearer " + kTestAdminKey + "x"},
             // The API takes the key only as a bearer token, not in the address.
             {"/admin/api/devices?auth=" + kTestAdminKey, ""},
             {"/admin/api/connect_rewards", "Bearer "},
             {"/admin/nothing-here", ""}}) {
        SCOPED_TRACE(path);
        httplib::Headers headers;
        // An empty string stands for no Authorization header at all; "Bearer " with nothing after
        // it is a case of its own.
        if (!header.empty()) headers.insert({"Authorization", header});
        auto answer = client.Get(path, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 401);
        // The first pass stores its body as the yardstick, and the later passes are compared with
        // it.
        if (refusal.empty()) refusal = answer->body;
        EXPECT_EQ(answer->body, refusal); // nothing tells which part was wrong
    }
    // The page, unlike the API paths above, does take the key from the address.
    auto page = client.Get("/admin/?auth=" + kTestAdminKey);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("script-src 'self'"),
              std::string::npos);
    // The page's code and style hold no data and need no key.
    auto script = client.Get("/admin/page.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
}

// devA and devB start with a user record, devC with only a message. The gift to everyone reports 3
// devices, so having messages is enough to be reached, while the device list at the end totals 2
// because devC has no user record.
TEST_P(AdminRoutesTest, AGiftToOneDeviceAndToEveryDeviceIsWhatEachDeviceReads) {
    auto& store = server.store();
    ASSERT_TRUE(store.Write(
        {{WriteOp::Kind::Put,
          {"users", "devA"},
          {{"cash", 1}, {"last_played_tm", "2027-01-01 10:00:00"}}},
         {WriteOp::Kind::Put,
          {"users", "devB"},
          {{"cash", 2}, {"last_played_tm", "2027-01-02 10:00:00"}}},
         {WriteOp::Kind::Put, {"messages", "devC", "old"}, {{"type", 1}, {"msg", "kept"}}}}));

    auto one = Admin("POST", "/admin/api/messages",
                     {{"device", "devA"}, {"id", "only_a"}, {"message", Gift(5)}});
    ASSERT_TRUE(one);
    ASSERT_EQ(one->status, 200) << one->body;
    EXPECT_EQ(Json::parse(one->body)["devices"], 1);

    // everyDevice takes the place of device; a body with both or with neither is refused further
    // down.
    auto all = Admin("POST", "/admin/api/messages",
                     {{"everyDevice", true}, {"id", "for_all"}, {"message", Gift(77)}});
    ASSERT_TRUE(all);
    ASSERT_EQ(all->status, 200) << all->body;
    EXPECT_EQ(Json::parse(all->body)["devices"], 3);

    Json a = DeviceRead("/messages/devA.json");
    EXPECT_EQ(a["only_a"]["cash"], 5);
    EXPECT_EQ(a["for_all"]["cash"], 77);
    EXPECT_EQ(a["for_all"]["type"], 1);
    Json c = DeviceRead("/messages/devC.json");
    EXPECT_EQ(c["old"]["msg"], "kept"); // the gift joins what a device had
    EXPECT_EQ(c["for_all"]["msg"], "A gift");
    EXPECT_FALSE(DeviceRead("/messages/devB.json").contains("only_a"));

    // The server checks again whatever a client let through, and changes nothing then.
    for (Json body : {Json{{"device", "devA"}, {"message", Gift(-1)}},
                      Json{{"device", "devA"}, {"message", {{"type", 7}, {"text", "x"}}}},
                      Json{{"device", "a/b"}, {"message", Gift(1)}},
                      Json{{"device", "devA"}, {"everyDevice", true}, {"message", Gift(1)}},
                      Json{{"message", Gift(1)}}}) {
        // The five bodies are a negative amount, an unknown type, a slash in the device id, both
        // kinds of addressee, and no addressee.
        SCOPED_TRACE(body.dump());
        auto refused = Admin("POST", "/admin/api/messages", body);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
    }
    // The whole list is compared, so a message left by a refused post under another id would show
    // as an extra key. Order counts too: only_a was written first, yet for_all is expected first.
    EXPECT_EQ(store.ChildKeys({"messages", "devA"}),
              (std::vector<std::string>{"for_all", "only_a"}));
    // The body is well formed but devZ has no data on the server, so the answer is 404 and not
    // 400.
    auto unknown = Admin("POST", "/admin/api/messages", {{"device", "devZ"}, {"message", Gift(1)}});
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);

    auto devices = Admin("GET", "/admin/api/devices?limit=1");
    ASSERT_TRUE(devices);
    Json listed = Json::parse(devices->body);
    // limit cuts the list but not the count: with limit=1 one device is listed while total stays
    // 2.
    EXPECT_EQ(listed["total"], 2);
    ASSERT_EQ(listed["devices"].size(), 1u);
    EXPECT_EQ(listed["devices"][0]["device"], "devB"); // the latest upload first
    EXPECT_EQ(listed["devices"][0]["coins"], 2);
}

// Follows one reward through its life: added, refused with 409 when added again under the same id,
// ended, then refused with 409 when ended twice. An id that was never added gives 404.
TEST_P(AdminRoutesTest, AConnectRewardAddedAndEndedIsWhatDevicesRead) {
    // One day ahead (86400 seconds), so the reward is still running when the test ends it.
    std::string end = FindletOps::FormatTime(std::time(nullptr) + 86400);
    Json reward = {{"id", "winter"}, {"text", "Winter gift"}, {"coins", 200}, {"end", end}};
    auto added = Admin("POST", "/admin/api/connect_rewards", reward);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    Json seen = DeviceRead("/connect_reward.json");
    EXPECT_EQ(seen["winter"]["cash"], 200);
    EXPECT_EQ(seen["winter"]["end"], end);
    EXPECT_EQ(seen["winter"]["msg"], "Winter gift");

    auto again = Admin("POST", "/admin/api/connect_rewards", reward);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 409);

    auto ended = Admin("POST", "/admin/api/connect_rewards/winter/end");
    ASSERT_TRUE(ended);
    ASSERT_EQ(ended->status, 200) << ended->body;
    auto endedAt = FindletOps::ParseTime(DeviceRead("/connect_reward.json")["winter"]["end"]);
    ASSERT_TRUE(endedAt);
    // Times count whole seconds, so an end in the current second must pass. If now is 1000, an end
    // of 1000 is below 1001, while the first end, about 87400, would fail.
    EXPECT_LT(*endedAt, std::time(nullptr) + 1);
    for (auto [path, status] : std::vector<std::pair<std::string, int>>{
             {"/admin/api/connect_rewards/winter/end", 409},
             {"/admin/api/connect_rewards/nothing/end", 404}}) {
        auto answer = Admin("POST", path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, status) << path;
    }
    // Ending a reward does not remove it; the operators' list still holds it.
    auto listed = Admin("GET", "/admin/api/connect_rewards");
    ASSERT_TRUE(listed);
    EXPECT_EQ(Json::parse(listed->body)["rewards"][0]["id"], "winter");
}

TEST_P(AdminRoutesTest, WhatArrivesIsKeptWithinItsBoundsAndOutlivesARestart) {
    limits.maxBytes = 4000;
    server.Restart(); // with the smaller bound
    ASSERT_GT(server.Port(), 0);
    auto client = server.Client();
    for (int i = 0; i < 60; ++i) {
        // Each batch comes from a device of its own and holds one stage start, which the last
        // check relies on. A batch is about 114 characters of JSON, so sixty make more than 6800,
        // well over the 4000 bytes allowed.
        Json batch = {{"device", "dev" + std::to_string(i)},
                      {"events",
                       {{{"name", "stage_result_start"},
                         {"params", {{"stage", "8x8_1"}}},
                         {"time", "2027-01-02 10:00:00"}}}}};
        ASSERT_TRUE(client.Post("/collect", batch.dump(), "application/json"));
    }
    Json report = {{"text", "Exception Occured : aos v1.0.0 Findlet"},
                   {"attachments",
                    {{{"color", "ff5040"}, {"title", "Exception type"}, {"text", "<b>x</b>"}},
                     {{"color", "50ff40"}, {"title", "Callstack"}, {"text", "at A"}}}}};
    ASSERT_TRUE(client.Post("/webhook", report.dump(), "application/json"));
    // Sent after the real report. Only an answer is required here, but the first error in the
    // numbers must still be the real one.
    ASSERT_TRUE(client.Post("/webhook", "not a report", "text/plain"));

    // Counts held only in the server's memory would be lost here, so the numbers below have to
    // come from the store.
    server.Restart();
    ASSERT_GT(server.Port(), 0);
    auto numbers = Admin("GET", "/admin/api/numbers");
    ASSERT_TRUE(numbers);
    Json body = Json::parse(numbers->body);
    EXPECT_LE(body["kept"]["bytes"].get<size_t>(), limits.maxBytes);
    // The condition is the text of the report's first attachment, returned with its tags
    // unchanged.
    EXPECT_EQ(body["errors"][0]["condition"], "<b>x</b>");
    // The newest batches were kept and the oldest dropped.
    long long started = body["funnel"][2]["started"];
    // Below 60 shows that batches were dropped, and above 5 that the bound did not nearly empty
    // the store. The exact number depends on how much room a kept batch takes.
    EXPECT_GT(started, 5);
    EXPECT_LT(started, 60);
    // One start per device means that the devices counted equal the starts that were kept.
    EXPECT_EQ(body["activeDevices"][0]["devices"], started);
}

// StoreName supplies the part of each test's name that tells the stores apart.
INSTANTIATE_TEST_SUITE_P(Stores, AdminRoutesTest,
                         testing::Values(StoreKind::SQLite, StoreKind::PostgreSQL), StoreName);

} // namespace
