// The server as a process: acknowledged writes outlive a kill -9, a tree file of the earlier
// file store is taken in once and kept, and two servers on one PostgreSQL database share its
// sign-ins and its devices' owners.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "RunningServer.h"
#include "ServerProcess.h"

namespace {

using FindletBackend::Json;

// Each derived fixture picks its store by calling Prepare from SetUp. The test bodies then start
// their own servers from Args(), so two servers at once, or one started after another, open the
// same store.
class ServerProcessBase : public testing::Test {
protected:
    void Prepare(StoreKind kind) {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Within one process the name repeats, so whatever is left there is removed before use.
        folder = std::filesystem::temp_directory_path() /
                 ("findlet-process-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        keyFile = (folder / "admin-key").string();
        std::ofstream(keyFile) << kTestAdminKey << "\n";
        if (kind == StoreKind::PostgreSQL) {
            database = std::make_unique<TestDatabase>();
            // A failed assertion only leaves Prepare, with storeArgs still empty; as this runs
            // inside SetUp, gtest then skips the test body but still calls TearDown.
            ASSERT_TRUE(database->ok());
            storeArgs = {"--database", database->Url()};
        } else {
            storeArgs = {"--data", (folder / "tree.sqlite").string()};
        }
    }
    void TearDown() override {
        // The servers are locals of the test bodies, so they are already destroyed when the
        // database and the folder go.
        database.reset();
        std::filesystem::remove_all(folder);
    }
    std::vector<std::string> Args() const {
        // Works on a copy, so storeArgs stays as Prepare left it and every call gives the same
        // arguments.
        auto args = storeArgs;
        args.insert(args.end(), {"--admin-key-file", keyFile});
        return args;
    }
    static httplib::Headers AdminHeaders() {
        return {{"Authorization", "Bearer " + kTestAdminKey}};
    }

    std::filesystem::path folder;
    std::string keyFile;
    std::unique_ptr<TestDatabase> database;
    std::vector<std::string> storeArgs;
};

class ServerProcessTest : public ServerProcessBase, public testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override { Prepare(GetParam()); }
};

class PostgresProcessTest : public ServerProcessBase {
protected:
    void SetUp() override { Prepare(StoreKind::PostgreSQL); }
};

class FileStoreImportTest : public ServerProcessBase {
protected:
    void SetUp() override { Prepare(StoreKind::SQLite); }
};

TEST_P(ServerProcessTest, AcknowledgedWritesOutliveAKillNine) {
    auto server = std::make_unique<ServerProcess>(Args());
    ASSERT_GT(server->Port(), 0);
    int port = server->Port();
    std::atomic<bool> stop{false};
    // Sized before the threads start, and each writer appends only to its own inner list, so no
    // lock is needed; the lists are read after the joins.
    std::vector<std::vector<int>> acknowledged(8);
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", port);
            for (int i = 0; !stop && i < 100000; ++i) {
                auto r =
                    client.Put("/users/w" + std::to_string(w) + "/n" + std::to_string(i) + ".json",
                               AdminHeaders(), std::to_string(i), "application/json");
                // A number is recorded only once its 200 has arrived. A write that was stored but
                // whose answer was lost in the kill is not recorded, so the check below does not
                // ask for it. The failed request also ends the writer.
                if (!r || r->status != 200) break;
                acknowledged[w].push_back(i);
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // SIGKILL cannot be caught, so the server gets no chance to flush or close its store. The stop
    // flag is set only afterwards, so that the writers are still sending when the server dies.
    server->Kill(SIGKILL);
    stop = true;
    for (auto& t : writers)
        t.join();

    ServerProcess again(Args());
    ASSERT_GT(again.Port(), 0);
    httplib::Client client("127.0.0.1", again.Port());
    auto r = client.Get("/users.json", AdminHeaders());
    ASSERT_TRUE(r);
    Json users = Json::parse(r->body);
    size_t total = 0;
    for (int w = 0; w < 8; ++w) {
        total += acknowledged[w].size();
        for (int i : acknowledged[w]) {
            // Indexing a missing key of this non-const value inserts null, which differs from any
            // number, so a lost write fails with its message. Write 17 of writer 3 is looked up as
            // w3, then n17, and must hold 17.
            auto& node = users["w" + std::to_string(w)]["n" + std::to_string(i)];
            ASSERT_EQ(node, i) << "lost: writer " << w << ", write " << i;
        }
    }
    // Without this the test would pass even if no write had ever been acknowledged.
    EXPECT_GT(total, 0u);
}

TEST_F(PostgresProcessTest, TwoServersOnOneDatabaseShareSignInsAndOwners) {
    ServerProcess first(Args()), second(Args());
    ASSERT_GT(first.Port(), 0);
    ASSERT_GT(second.Port(), 0);
    httplib::Client a("127.0.0.1", first.Port()), b("127.0.0.1", second.Port());
    auto signUp = [](httplib::Client& c) {
        auto r = c.Post("/v1/accounts:signUp?key=k", "{}", "application/json");
        return r ? Json::parse(r->body).value("idToken", "") : std::string();
    };
    std::string one = signUp(a), two = signUp(b);
    auto put = [](httplib::Client& c, const std::string& token, const std::string& device) {
        auto r = c.Put("/users/" + device + ".json?auth=" + token, "1", "application/json");
        return r ? r->status : 0;
    };
    // The first write under dev1 ties it to the first sign-in, which the second server must then
    // know too.
    EXPECT_EQ(put(a, one, "dev1"), 200);
    EXPECT_EQ(put(b, one, "dev1"), 200) << "the other server does not know the sign-in";
    EXPECT_EQ(put(b, two, "dev1"), 403) << "the other server does not know the owner";
    // The second sign-in, made on the other server, is accepted here for a device of its own, so
    // the 403 above came from the owner of dev1 and not from an unknown token.
    EXPECT_EQ(put(a, two, "dev2"), 200);

    // Both write the same node at once: one of the whole values wins, never a mixture.
    std::vector<std::thread> writers;
    for (auto* c : {&a, &b})
        writers.emplace_back([c] {
            for (int i = 0; i < 50; ++i) {
                // Odd rounds write one value and even rounds the other. A merge of the two would
                // show as x holding deep next to a y of 3, which matches neither text accepted
                // below.
                c->Put("/shared.json", AdminHeaders(),
                       i % 2 ? R"({"x": {"deep": 1}})" : R"({"x": 2, "y": 3})", "application/json");
            }
        });
    for (auto& t : writers)
        t.join();
    auto r = a.Get("/shared.json", AdminHeaders());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->body == R"({"x":{"deep":1}})" || r->body == R"({"x":2,"y":3})") << r->body;
}

TEST_F(FileStoreImportTest, ATreeFileOfTheFileStoreIsTakenInOnceAndKept) {
    std::string tree = (folder / "tree.json").string();
    std::string text =
        R"({"tree": {"connect_reward": {"cr1": {"cash": 5}}, "messages": {"old": {"m": {"cash": 1}}}},
            "new_device_messages": {"g": {"cash": 9}}, "gifted_devices": ["old"]})";
    std::ofstream(tree) << text;
    // A leftover of an interrupted save, with content that does not parse; the server must ignore
    // it and, as checked below, remove it.
    std::ofstream(tree + ".tmp4242") << "{half a write";
    {
        // Lives only in this block, so it is gone before the second server starts on the same
        // data.
        ServerProcess server({"--data", tree, "--admin-key-file", keyFile});
        ASSERT_GT(server.Port(), 0);
        httplib::Client client("127.0.0.1", server.Port());
        auto r = client.Get("/.json", AdminHeaders());
        ASSERT_TRUE(r);
        // The new-device messages appear as a node of the tree, while the list of gifted devices
        // does not show in it.
        EXPECT_EQ(r->body,
                  R"({"connect_reward":{"cr1":{"cash":5}},"messages":{"old":{"m":{"cash":1}}},)"
                  R"("new_device_messages":{"g":{"cash":9}}})");
        // A device gifted before gets no second gift; a new one gets it.
        auto token =
            Json::parse(client.Post("/v1/accounts:signUp?key=k", "{}", "application/json")->body)
                .value("idToken", "");
        EXPECT_EQ(client.Get("/messages/old.json?auth=" + token)->body, R"({"m":{"cash":1}})");
        // Makes the database differ from the file: if the file were taken in a second time, cr1
        // would come back and the last check would fail.
        client.Delete("/connect_reward.json", AdminHeaders());
    }
    EXPECT_FALSE(std::filesystem::exists(tree + ".tmp4242"));
    std::ifstream kept(tree);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
    // Started again, the database holds what was done since; the file is not taken in again.
    ServerProcess server({"--data", tree, "--admin-key-file", keyFile});
    httplib::Client client("127.0.0.1", server.Port());
    // A read of a node that does not exist answers null, so the deletion has outlived the restart.
    EXPECT_EQ(client.Get("/connect_reward.json", AdminHeaders())->body, "null");
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerProcessTest,
                         testing::Values(StoreKind::SQLite, StoreKind::PostgreSQL), StoreName);

} // namespace
