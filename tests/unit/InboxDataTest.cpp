// The inbox's online data against the local backend: a server message pays once and only after
// its node was deleted, a message id from outside cannot reach another node, and connect
// rewards become local gifts once, inside their window.

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>

#include "CaseName.h"
#include "LocalBackend.h"
#include "TestEngine.h"
#include "platform/Node.h"
#include "platform/PlayerPrefs.h"
#include "platform/WebRequest.h"
#include "platform/core/Services.h"
#include "player/Ledger.h"

namespace {

using Server::Data::Message;

// Runs the app's message and reward code against a server process on this machine. SetUp gives the
// test device a fixed id and creates the app; Serve then starts the server, signs in and fills the
// fetched message list by hand, and must come before Accept. Accept and ServerMessageKeys turn
// callbacks into plain results by running frames in Await. The connect reward tests start no
// server: they put rewards into ServerData, call SetConnectRewardMsg and look at PlayerPrefs and
// the player's local messages.
constexpr const char* kDevice = "3f2b8c1e-7a4d-4e9b-9c61-0d5e8a2f7b14";
// The same id without its hyphens: the node name that Serve seeds and ServerMessageKeys reads.
// Change both constants together.
constexpr const char* kDeviceKey = "3f2b8c1e7a4d4e9b9c610d5e8a2f7b14";

class OnlineDevice : public Platform::Core::DeviceServices {
public:
    Platform::DeviceLocale SystemLocale() override { return {"en", "US"}; }
    bool IsNetworkReachable() override { return true; }
    void OpenURL(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class InboxDataTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        std::ofstream(dataDir + "/device_id") << kDevice;
        auto device = std::make_unique<OnlineDevice>();
        // The raw pointer is taken before the move empties the unique_ptr; the tests read the
        // opened links through it while the engine holds the object.
        this->device = device.get();
        engine->SetDeviceServices(std::move(device));
        LoadTables();
        LXUser::Init();
        app = engine->root()->CreateChild("app")->AddComponent<App::AppCommon>();
    }
    // Stops the server process and clears the backend settings, which are static and would
    // otherwise still name this test's server in the next test.
    void TearDown() override {
        server.reset();
        Platform::Backend::SetSettings({});
        DataTest::TearDown();
    }

    // The server's only connect reward: 100 coins from begin to end.
    static void OfferConnectReward(const std::string& id, const std::string& begin,
                                   const std::string& end) {
        Server::Data::ConnectReward reward;
        reward.id = id;
        reward.begin = begin;
        reward.end = end;
        reward.cash = 100;
        ServerData::singleton().connectReward = {{reward.id, reward}};
    }

    // The local backend with one message of 50 coins for this device, signed in.
    void Serve(const std::string& fault = "none") {
        // The seed is loaded only when fault is "none"; with another fault the server starts
        // without m1 and m2, while the list filled below still offers m1.
        std::string seed = dataDir + "/seed.json";
        std::ofstream(seed) << R"({"messages": {")" << kDeviceKey
                            << R"(": {"m1": {"type": 1, "cash": 50, "tm": "2026-12-20 10:00:00",
                                "expire_day": 7}, "m2": {"type": 1, "cash": 5}}}})";
        server.emplace(dataDir + "/tree.json", seed, fault);
        ASSERT_FALSE(server->Root().empty());
        Platform::BackendSettings settings;
        settings.databaseUrl = settings.authUrl = server->Root();
        settings.apiKey = "test-key";
        settings.timeoutSeconds = 2;
        Platform::Backend::SetSettings(settings);
        std::optional<bool> signedIn;
        app->Backend_LoginAnonymous([&](bool ok) { signedIn = ok; });
        Await(signedIn);
        Message m1;
        m1.id = "m1";
        m1.type = 1;
        m1.cash = 50;
        m1.url = "https://example.com/thanks";
        // Only m1 is listed, and its link exists only here, not in the seed. m2 stays on the
        // server alone, as the neighbour that must survive.
        ServerData::singleton().messageList = {m1};
    }

    // Runs frames until done holds something or 20 seconds pass. For an optional, !done asks
    // whether there is a value, so an answer of false also ends the wait.
    template <class Flag> void Await(const Flag& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < end) {
            Frames(1);
            usleep(1000);
        }
        ASSERT_TRUE(done) << "no answer came back";
    }

    bool Accept(const std::string& id) {
        std::optional<bool> ok;
        app->AcceptMessageData(id, [&](bool v) { ok = v; });
        Await(ok);
        return ok.value_or(false);
    }

    std::vector<std::string> ServerMessageKeys() {
        std::optional<Platform::DataSnapshot> node;
        Platform::Backend::Read(
            *Platform::DatabasePath::Of({"messages", kDeviceKey}),
            [&](const Platform::BackendTask&, const Platform::DataSnapshot& s) { node = s; });
        Await(node);
        std::vector<std::string> keys;
        for (auto& child : node->children)
            keys.push_back(child.key);
        return keys;
    }

    std::optional<LocalBackend> server;
    App::AppCommon* app = nullptr;
    OnlineDevice* device = nullptr;
};

TEST_F(InboxDataTest, AServerMessagePaysOnceAfterItsNodeIsDeleted) {
    Serve();
    int before = LXUser::Cash();
    ASSERT_TRUE(Accept("m1"));
    EXPECT_EQ(LXUser::Cash(), before + 50);
    EXPECT_EQ(ServerMessageKeys(), std::vector<std::string>{"m2"}) << "only its own node goes";
    EXPECT_EQ(device->opened, std::vector<std::string>{"https://example.com/thanks"});

    // Still in the fetched list, and deleting a missing node succeeds: it must not pay again.
    EXPECT_FALSE(Accept("m1"));
    EXPECT_EQ(LXUser::Cash(), before + 50);
    EXPECT_FALSE(Accept("never-fetched"));
}

TEST_F(InboxDataTest, AServerGiftIsOnDiskAsSoonAsItsMessageIsGoneAndNeverPaidAgain) {
    Serve();
    int before = LXUser::Cash();
    ASSERT_TRUE(Accept("m1"));
    // The process dies now, with the reward popup still open: the coins are already saved.
    Ledger::Reset();
    // Unload drops the player's data without saving it, so Init can find the 50 coins only if
    // Accept wrote them.
    LXUser::Unload();
    LXUser::Init();
    EXPECT_EQ(LXUser::Cash(), before + 50);
    // The server sends the taken message again after the restart: it is not paid again.
    EXPECT_FALSE(Accept("m1"));
    EXPECT_EQ(LXUser::Cash(), before + 50);
}

TEST_F(InboxDataTest, AServerGiftOfANegativeAmountTakesNothing) {
    Serve();
    // The amount is changed in the fetched list, which is what the payment goes by. The log line
    // checked below shows that the ledger itself turned it down.
    ServerData::singleton().messageList[0].cash = -50;
    int before = LXUser::Cash();
    EXPECT_FALSE(Accept("m1"));
    EXPECT_EQ(LXUser::Cash(), before);
    EXPECT_FALSE(LogsWith("[Ledger] refused a grant of -50").empty());
}

TEST_F(InboxDataTest, AFailedDeletePaysNothing) {
    Serve("500");
    int before = LXUser::Cash();
    EXPECT_FALSE(Accept("m1"));
    EXPECT_EQ(LXUser::Cash(), before);
    EXPECT_TRUE(device->opened.empty());
}

TEST_F(InboxDataTest, AMessageIdFromOutsideCannotReachAnotherNode) {
    Serve();
    // Drops the records of the sign-in, so that the check after the loop sees only what Accept
    // sent.
    Platform::WebRequests::TakeRecords();
    for (std::string id : {"../users", "m1/..", "a/b", "x.json", "$key", "[0]", ""}) {
        // The id is put into the list first, so it is refused for its form and not for being
        // unknown.
        ServerData::singleton().messageList[0].id = id;
        EXPECT_FALSE(Accept(id)) << id;
    }
    EXPECT_TRUE(Platform::WebRequests::TakeRecords().empty()) << "a refused id sent a request";
    // Comes after the record check because this read sends a request itself.
    EXPECT_EQ(ServerMessageKeys(), (std::vector<std::string>{"m1", "m2"}));
}

// One connect reward and what must become of it: markedBefore sets its PlayerPrefs mark before the
// first pass, given says whether a local gift must appear. The name becomes part of the test's
// name.
struct RewardCase {
    std::string name;
    std::string begin, end;
    int cash, hint;
    bool markedBefore;
    bool given;
};

class ConnectRewardTest : public InboxDataTest, public ::testing::WithParamInterface<RewardCase> {};

// Now is 2026-12-23 10:00:00 on the test clock.
TEST_P(ConnectRewardTest, BecomesALocalGiftOnceInsideItsWindow) {
    const auto& c = GetParam();
    Server::Data::ConnectReward reward;
    reward.id = "cr_test";
    reward.begin = c.begin;
    reward.end = c.end;
    reward.cash = c.cash;
    reward.hint = c.hint;
    reward.msg = "Hello";
    ServerData::singleton().connectReward = {{reward.id, reward}};
    if (c.markedBefore) Platform::PlayerPrefs::SetInt("cr_test", 1);

    App::AppCommon::SetConnectRewardMsg();
    App::AppCommon::SetConnectRewardMsg(); // a second pass gives nothing more
    EXPECT_EQ(LXUser::Messages().ContainsKey("cr_test"), c.given);
    // Reads as (given || markedBefore) ? 1 : 0. GivenBefore expects 1 without a gift, since its
    // old mark stays; NotBegun expects 0, so the reward can still be given later.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("cr_test", 0), c.given || c.markedBefore ? 1 : 0);
    if (c.given) {
        auto* m = LXUser::Messages().Find("cr_test");
        EXPECT_EQ(m->type, 7);
        EXPECT_EQ(m->tm, "2026-12-23 10:00:00");
        EXPECT_EQ(m->expire_day, 7);
    }
}

TEST_F(InboxDataTest, AConnectRewardsMarkIsOnDiskBeforeItsGift) {
    OfferConnectReward("cr_winter", "2026-12-01 00:00:00", "2026-12-31 00:00:00");
    App::AppCommon::SetConnectRewardMsg();
    std::ifstream prefs(dataDir + "/prefs.json");
    // The extra parentheses keep this line from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"cr_winter\": 1"), std::string::npos) << text;
    LXUser::Unload();
    LXUser::Init();
    EXPECT_TRUE(LXUser::Messages().ContainsKey("cr_winter"));
}

TEST_F(InboxDataTest, AConnectRewardWaitsWhileALocalGiftHoldsItsId) {
    OfferConnectReward("1", "2026-12-01 00:00:00", "2026-12-31 00:00:00");
    Message local;
    local.id = "1";
    local.type = int32_t(Message::EType::REWARD_ATTEND);
    local.hint = 1;
    LXUser::Messages().Remove("1");
    LXUser::Messages().Add(local);
    App::AppCommon::SetConnectRewardMsg();
    // A mark set here would make later passes skip the reward, and the player would never get it.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("1", 0), 0) << "marked given, yet not given";
    EXPECT_EQ(LXUser::Messages().Find("1")->type, local.type);

    LXUser::Messages().Remove("1"); // the gift is taken; the next start gives the reward
    App::AppCommon::SetConnectRewardMsg();
    EXPECT_EQ(LXUser::Messages().Find("1")->cash, 100);
}

TEST_F(InboxDataTest, MarksOfRewardsThatHaveEndedAreDropped) {
    OfferConnectReward("cr_autumn", "2026-10-01 00:00:00", "2026-11-01 00:00:00");
    // The window closed on 2026-11-01, well before the test clock's now. That alone keeps the
    // reward from being given again, so its mark can go even while the server still lists it.
    Platform::PlayerPrefs::SetInt("cr_autumn", 1);
    App::AppCommon::SetConnectRewardMsg();
    EXPECT_FALSE(Platform::PlayerPrefs::HasKey("cr_autumn"));
    EXPECT_FALSE(LXUser::Messages().ContainsKey("cr_autumn"));
}

// Against the clock's 2026-12-23 10:00:00, NotBegun opens 14 hours later and Ended closed 34 hours
// before. Coins or hints alone are enough for a gift; with both at 0 there is neither gift nor
// mark. A begin that is no date, such as "soon", keeps the reward back.
INSTANTIATE_TEST_SUITE_P(
    Windows, ConnectRewardTest,
    ::testing::Values(
        RewardCase{"Running", "2026-12-01 00:00:00", "2026-12-31 00:00:00", 100, 0, false, true},
        RewardCase{"HintsOnly", "2026-12-01 00:00:00", "2026-12-31 00:00:00", 0, 2, false, true},
        RewardCase{"NotBegun", "2026-12-24 00:00:00", "2026-12-31 00:00:00", 100, 0, false, false},
        RewardCase{"Ended", "2026-12-01 00:00:00", "2026-12-22 00:00:00", 100, 0, false, false},
        RewardCase{"NothingToGive", "2026-12-01 00:00:00", "2026-12-31 00:00:00", 0, 0, false,
                   false},
        RewardCase{"UnreadableWindow", "soon", "2026-12-31 00:00:00", 100, 0, false, false},
        RewardCase{"GivenBefore", "2026-12-01 00:00:00", "2026-12-31 00:00:00", 100, 0, true,
                   false}),
    NameOfCase<RewardCase>);

} // namespace
