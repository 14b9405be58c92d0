// The operators' routes on a running server: the admin key at the door, gifts to one device and
// to every device as the devices then read them, connect rewards added and ended, and what
// arrived at /collect and /webhook in the numbers.

#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include "AdminRoutes.h"
#include "BackendServer.h"
#include "OpsRecords.h"

namespace {

using FindletOps::Json;

const std::string kKey = "an-admin-key-for-tests-0123";

class AdminServer {
public:
    explicit AdminServer(const std::string& key = kKey) : gate_(key) {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("findlet-admin-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(folder_);
        std::string error;
        if (!tree_.Open((folder_ / "tree.json").string(), {}, error)) return;
        if (!arrivals_.Open((folder_ / "arrivals.jsonl").string(), {}, error)) return;
        server_ =
            std::make_unique<FindletBackend::BackendServer>(tree_, FindletBackend::ServerOptions{});
        server_->AddModule(routes_);
        port_ = server_->Bind(0);
        if (port_ > 0) thread_ = std::thread([this] { server_->Run(); });
    }
    ~AdminServer() {
        if (thread_.joinable()) {
            server_->Stop();
            thread_.join();
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    httplib::Client Client() const { return httplib::Client("127.0.0.1", port_); }
    int Port() const { return port_; }
    FindletBackend::DatabaseTree& Tree() { return tree_; }

    httplib::Result Admin(const std::string& method, const std::string& path,
                          const Json& body = nullptr) {
        auto client = Client();
        client.set_bearer_token_auth(kKey);
        return method == "POST" ? client.Post(path, body.dump(), "application/json")
                                : client.Get(path);
    }

    // A device's own view: signs up and reads a path with its token.
    Json DeviceRead(const std::string& path) {
        auto client = Client();
        auto signUp = client.Post("/v1/accounts:signUp?key=test", "{}", "application/json");
        if (!signUp || signUp->status != 200) return "sign-up failed";
        std::string token = Json::parse(signUp->body)["idToken"];
        auto read = client.Get(path + "?auth=" + token);
        return read && read->status == 200 ? Json::parse(read->body) : Json("read failed");
    }

private:
    static inline int count_ = 0;
    std::filesystem::path folder_;
    FindletBackend::DatabaseTree tree_;
    FindletOps::AdminGate gate_;
    FindletOps::ArrivalLog arrivals_;
    FindletOps::AdminRoutes routes_{gate_, arrivals_};
    std::unique_ptr<FindletBackend::BackendServer> server_;
    int port_ = -1;
    std::thread thread_;
};

Json Gift(long long coins) {
    return {{"type", "reward_cash"}, {"text", "A gift"}, {"coins", coins}};
}

TEST(AdminRoutesTest, NoKeyAndAWrongKeyAreRefusedAlikeAndRepeatedWrongKeysShutTheAddressOut) {
    AdminServer server;
    ASSERT_GT(server.Port(), 0);
    auto client = server.Client();
    std::string refusal;
    for (auto [path, header] : std::vector<std::pair<std::string, std::string>>{
             {"/admin/", ""},
             {"/admin/api/numbers", "Bearer " + kKey + "x"},
             {"/admin/api/devices?auth=" + kKey.substr(0, 10), ""},
             {"/admin/api/connect_rewards", "Bearer "},
             {"/admin/nothing-here", ""}}) {
        SCOPED_TRACE(path);
        httplib::Headers headers;
        if (!header.empty()) headers.insert({"Authorization", header});
        auto answer = client.Get(path, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 401);
        if (refusal.empty()) refusal = answer->body;
        EXPECT_EQ(answer->body, refusal); // nothing tells which part was wrong
    }
    // Five wrong keys are allowed; the sixth starts the shut-out, and then the right key too
    // waits.
    auto wrong = client.Get("/admin/api/numbers", {{"Authorization", "Bearer nope"}});
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);
    auto right = server.Admin("GET", "/admin/api/numbers");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->status, 429);
    EXPECT_FALSE(right->get_header_value("Retry-After").empty());
    // The page's code and style hold no data and need no key.
    auto script = client.Get("/admin/page.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
    EXPECT_NE(script->get_header_value("Content-Security-Policy").find("script-src 'self'"),
              std::string::npos);
}

TEST(AdminRoutesTest, AServerWithoutAKeyRefusesEveryone) {
    AdminServer server("");
    ASSERT_GT(server.Port(), 0);
    auto answer = server.Admin("GET", "/admin/api/numbers");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 401);
}

TEST(AdminRoutesTest, AGiftToOneDeviceAndToEveryDeviceIsWhatEachDeviceReads) {
    AdminServer server;
    ASSERT_GT(server.Port(), 0);
    auto& tree = server.Tree();
    ASSERT_TRUE(
        tree.Put({"users", "devA"}, {{"cash", 1}, {"last_played_tm", "2027-01-01 10:00:00"}}));
    ASSERT_TRUE(
        tree.Put({"users", "devB"}, {{"cash", 2}, {"last_played_tm", "2027-01-02 10:00:00"}}));
    ASSERT_TRUE(tree.Put({"messages", "devC", "old"}, {{"type", 1}, {"msg", "kept"}}));

    auto one = server.Admin("POST", "/admin/api/messages",
                            {{"device", "devA"}, {"id", "only_a"}, {"message", Gift(5)}});
    ASSERT_TRUE(one);
    ASSERT_EQ(one->status, 200) << one->body;
    EXPECT_EQ(Json::parse(one->body)["devices"], 1);

    auto all = server.Admin("POST", "/admin/api/messages",
                            {{"everyDevice", true}, {"id", "for_all"}, {"message", Gift(77)}});
    ASSERT_TRUE(all);
    ASSERT_EQ(all->status, 200) << all->body;
    EXPECT_EQ(Json::parse(all->body)["devices"], 3);

    Json a = server.DeviceRead("/messages/devA.json");
    EXPECT_EQ(a["only_a"]["cash"], 5);
    EXPECT_EQ(a["for_all"]["cash"], 77);
    EXPECT_EQ(a["for_all"]["type"], 1);
    Json c = server.DeviceRead("/messages/devC.json");
    EXPECT_EQ(c["old"]["msg"], "kept"); // the gift joins what a device had
    EXPECT_EQ(c["for_all"]["msg"], "A gift");
    EXPECT_FALSE(server.DeviceRead("/messages/devB.json").contains("only_a"));

    // The server checks again whatever a client let through, and changes nothing then.
    for (Json body : {Json{{"device", "devA"}, {"message", Gift(-1)}},
                      Json{{"device", "devA"}, {"message", {{"type", 7}, {"text", "x"}}}},
                      Json{{"device", "a/b"}, {"message", Gift(1)}},
                      Json{{"device", "devA"}, {"everyDevice", true}, {"message", Gift(1)}},
                      Json{{"message", Gift(1)}}}) {
        SCOPED_TRACE(body.dump());
        auto refused = server.Admin("POST", "/admin/api/messages", body);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
    }
    EXPECT_EQ(server.DeviceRead("/messages/devA.json").size(), 2u);

    auto devices = server.Admin("GET", "/admin/api/devices?limit=1");
    ASSERT_TRUE(devices);
    Json listed = Json::parse(devices->body);
    EXPECT_EQ(listed["total"], 2);
    ASSERT_EQ(listed["devices"].size(), 1u);
    EXPECT_EQ(listed["devices"][0]["device"], "devB"); // the latest upload first
}

TEST(AdminRoutesTest, AConnectRewardAddedAndEndedIsWhatDevicesRead) {
    AdminServer server;
    ASSERT_GT(server.Port(), 0);
    std::string end = FindletOps::FormatTime(std::time(nullptr) + 86400);
    Json reward = {{"id", "winter"}, {"text", "Winter gift"}, {"coins", 200}, {"end", end}};
    auto added = server.Admin("POST", "/admin/api/connect_rewards", reward);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    Json seen = server.DeviceRead("/connect_reward.json");
    EXPECT_EQ(seen["winter"]["cash"], 200);
    EXPECT_EQ(seen["winter"]["end"], end);
    EXPECT_EQ(seen["winter"]["msg"], "Winter gift");

    auto again = server.Admin("POST", "/admin/api/connect_rewards", reward);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 409);

    auto ended = server.Admin("POST", "/admin/api/connect_rewards/winter/end");
    ASSERT_TRUE(ended);
    ASSERT_EQ(ended->status, 200) << ended->body;
    auto endedAt =
        FindletOps::ParseTime(server.DeviceRead("/connect_reward.json")["winter"]["end"]);
    ASSERT_TRUE(endedAt);
    EXPECT_LT(*endedAt, std::time(nullptr) + 1);
    auto twice = server.Admin("POST", "/admin/api/connect_rewards/winter/end");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->status, 409);
    auto missing = server.Admin("POST", "/admin/api/connect_rewards/nothing/end");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    auto listed = server.Admin("GET", "/admin/api/connect_rewards");
    ASSERT_TRUE(listed);
    EXPECT_EQ(Json::parse(listed->body)["rewards"][0]["id"], "winter");
}

TEST(AdminRoutesTest, WhatArrivesAtCollectAndWebhookIsInTheNumbers) {
    AdminServer server;
    ASSERT_GT(server.Port(), 0);
    auto client = server.Client();
    Json batch = {{"device", "devA"},
                  {"events",
                   {{{"name", "stage_result_start"},
                     {"params", {{"stage", "8x8_1"}}},
                     {"time", "2027-01-02 10:00:00"}}}}};
    ASSERT_TRUE(client.Post("/collect", batch.dump(), "application/json"));
    Json report = {{"text", "Exception Occured : aos v1.0.0 Findlet"},
                   {"attachments",
                    {{{"color", "ff5040"}, {"title", "Exception type"}, {"text", "<b>x</b>"}},
                     {{"color", "50ff40"}, {"title", "Callstack"}, {"text", "at A"}}}}};
    ASSERT_TRUE(client.Post("/webhook", report.dump(), "application/json"));
    auto numbers = server.Admin("GET", "/admin/api/numbers");
    ASSERT_TRUE(numbers);
    Json body = Json::parse(numbers->body);
    EXPECT_EQ(body["activeDevices"][0]["devices"], 1);
    EXPECT_EQ(body["funnel"][2]["started"], 1);
    EXPECT_EQ(body["errors"][0]["condition"], "<b>x</b>");
    EXPECT_EQ(body["kept"]["analyticsBatches"], 1);
}

} // namespace
