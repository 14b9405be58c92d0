// Adverts end to end through the desktop simulator: rewarded videos that pay only when watched,
// whatever the network does (no fill, never loading, closing early, a late reward event, two
// presses), the interstitial attempt and its pause bookkeeping, and the one banner.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestEngine.h"
#include "app/AdManager.h"
#include "app/AppCommon.h"
#include "app/SoundManager.h"
#include "data/Systems.h"
#include "platform/Audio.h"
#include "platform/BuildSettings.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Node.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "platform/core/AnalyticsSink.h"
#include "platform/services/AdSimulator.h"
#include "platform/services/AdSimulatorView.h"
#include "platform/services/AnalyticsUploader.h"

using App::AdManager;
using App::AppCommon;
using Platform::Services::AdSimulator;

namespace {

// Lets a test cut the network through `network` in the middle of a run. The locale is fixed and
// opening a link does nothing, so nothing depends on the machine the tests run on.
class FakeDevice : public Platform::Core::DeviceServices {
public:
    bool network = true;
    Platform::DeviceLocale SystemLocale() override { return {"en", "US"}; }
    bool IsNetworkReachable() override { return network; }
    void OpenURL(const std::string&) override {}
};

// What a video's callbacks said: one entry per call.
struct Answers {
    // A list instead of a flag: empty means no answer yet, and two entries show an answer given
    // twice.
    std::vector<bool> calls;
    // The callback holds a pointer to this object, so the Answers must live as long as frames can
    // still call it.
    AppCommon::CALLBACK_BOOLEAN Take() {
        return [this](bool rewarded) { calls.push_back(rewarded); };
    }
};

// Each test starts from Restart, presses what the player would press on `app`, lets time pass with
// Seconds, and looks at the answers, the view or the log.
class AdvertTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Default advert settings; a test that needs others calls Restart again, which replaces
        // this engine and all three pointers below.
        Restart({});
    }

    // A fresh engine with the simulator set up as given, the tables, the sound manager and the
    // application object with its advert manager.
    void Restart(Platform::Core::AdSettings settings) {
        StartEngine();
        AppCommon::SetLanguage(AppCommon::ELanguage::En);
        auto d = std::make_unique<FakeDevice>();
        // Taken before the move, which leaves `d` null; the engine owns the device from then on.
        device = d.get();
        engine->SetDeviceServices(std::move(d));
        simulator = &AdSimulator::Install(settings);
        LoadTables();
        App::SoundManager::Init();
        app = Platform::Engine::Root()->CreateChild("App")->AddComponent<AppCommon>();
        // Set again on every Restart, so that code going through `instance` meets the new
        // component and not the one of the engine before.
        AppCommon::instance = app;
        app->InitAdManager();
    }

    // Dereferences the view unchecked, so call it only once the simulator has one.
    Platform::Services::AdSimulatorView& View() { return *simulator->ExistingView(); }
    bool VideoOnScreen() { return View().node()->Find("RewardedVideo")->activeSelf(); }
    // Reads the audio source itself, the end of the chain, so it shows what is heard and not what
    // the sound manager was asked for.
    float MusicVolume() {
        return Platform::Engine::Root()
            ->Find("SoundManager/BGM")
            ->GetComponent<Platform::AudioSource>()
            ->volume;
    }

    // None of these pointers owns its object; a copy taken before a Restart must not be used after
    // it.
    FakeDevice* device = nullptr;
    AdSimulator* simulator = nullptr;
    AppCommon* app = nullptr;
};

struct VideoCase {
    const char* name;
    // Empty leaves the simulator's next video as it is; the music check then treats it as a video
    // that played.
    std::optional<AdSimulator::VideoOutcome> outcome;
    double seconds; // from pressing the button to looking at the answer
    bool paid;
};

class RewardedVideoTest : public AdvertTest, public ::testing::WithParamInterface<VideoCase> {};

// Runs one press from request to answer for each outcome, then waits on to catch a second answer.
TEST_P(RewardedVideoTest, PaysOnlyAWatchedVideoAndAnswersOnce) {
    const VideoCase& c = GetParam();
    if (c.outcome) simulator->SetNextVideo(*c.outcome);
    // Read before the press, as a request without fill must leave exactly this volume behind.
    float before = MusicVolume();
    Answers answers;
    app->ShowRewardBasedVideo(answers.Take());
    Seconds(c.seconds);
    // Comparing the whole list checks the value and the count at once: no answer and two answers
    // both fail.
    ASSERT_EQ(answers.calls, std::vector<bool>{c.paid});
    // A video that played hands the music back at the normal factor; none left it alone.
    bool played = c.outcome != AdSimulator::VideoOutcome::NoFill;
    EXPECT_FLOAT_EQ(MusicVolume(), played ? App::SoundManager::BGM_MASTER : before);
    // A shown video is used up and a failed one never became ready, so nothing is loaded in any of
    // the cases.
    EXPECT_FALSE(AdManager::IsLoadedRewardBasedVideo());
    Seconds(30); // nothing answers a second time
    EXPECT_EQ(answers.calls.size(), 1u);
}

// The waits leave a margin: a watched video answers after about 1 + 5 + 0.5 + 1 = 7.5 s and is
// looked at after 9, while no fill is answered by the 20 s time-out and looked at after 21.
// CaseName is applied because gtest takes no spaces in a case name such as "closed early".
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedVideoTest,
    ::testing::Values(
        // load 1 s, a frame, 5 s of video, the viewer's close 0.5 s later, then 1 s of grace
        VideoCase{"watched", AdSimulator::VideoOutcome::Rewarded, 9, true},
        VideoCase{"closed early", AdSimulator::VideoOutcome::Closed, 4, false},
        VideoCase{"no fill", AdSimulator::VideoOutcome::NoFill, 21, false}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(AdvertTest, TheMusicIsSilentWhileAVideoPlays) {
    simulator->SetNextVideo(AdSimulator::VideoOutcome::Rewarded);
    app->ShowRewardBasedVideo([](bool) {});
    // One second of loading and a frame, so the 5 s video is about one second in.
    Seconds(2);
    ASSERT_TRUE(VideoOnScreen());
    EXPECT_EQ(MusicVolume(), 0);
}

// Sends the two events by hand in the reverse order. The reward comes 0.5 s after the close,
// inside the 1 s of grace, so the answer must wait for it. The check falls at 4.5 s, before the
// simulated video would end at about 6 s, so the reward counted is the one sent here.
TEST_F(AdvertTest, ARewardThatArrivesAfterTheCloseStillPays) {
    Answers answers;
    app->ShowRewardBasedVideo(answers.Take());
    Seconds(2);
    ASSERT_TRUE(VideoOnScreen());
    auto* video = Platform::Ads::RewardBasedVideo();
    video->OnAdClosed();
    Seconds(0.5);
    video->OnAdRewarded({"coins", 1});
    Seconds(2);
    EXPECT_EQ(answers.calls, std::vector<bool>{true});
}

TEST_F(AdvertTest, AVideoThatNeverLoadsAnswersFalseAfterTwentySeconds) {
    // An hour of loading lies far beyond the show's 20 s limit, so the load cannot finish during
    // the test.
    Restart({.loadSeconds = 3600});
    Answers answers;
    app->ShowRewardBasedVideo(answers.Take());
    // Checks at 19.5 s and 20.5 s enclose the time-out from both sides.
    Seconds(19.5);
    EXPECT_TRUE(answers.calls.empty());
    Seconds(1);
    EXPECT_EQ(answers.calls, std::vector<bool>{false});
    // The time-out forgot the pending unit, so the next request loads anew.
    EXPECT_EQ(AdManager::AdUnitId(AdManager::ViewType::RewardBasedVideoAd), "");
}

// A recorded unit stands for a load under way or done, and a failed load does not clear it. Only
// the time-out of a show does, after which a request loads again.
TEST_F(AdvertTest, AFailedLoadBlocksRequestsUntilTheShowTimesOut) {
    simulator->SetNextVideo(AdSimulator::VideoOutcome::NoFill);
    app->RequestRewardAd();
    Seconds(2);
    std::string unit = AdManager::AdUnitId(AdManager::ViewType::RewardBasedVideoAd);
    ASSERT_NE(unit, "");
    app->RequestRewardAd(); // the unit is still recorded: nothing loads
    Seconds(2);
    // The no-fill outcome went to the first request, so a second load would have been ready by
    // now: 1 s of loading against 2 s waited.
    EXPECT_FALSE(AdManager::IsLoadedRewardBasedVideo());
    Answers answers;
    app->ShowRewardBasedVideo(answers.Take());
    // Past the 20 s time-out, which clears the unit and so makes the next request count.
    Seconds(21);
    EXPECT_EQ(answers.calls, std::vector<bool>{false});
    app->RequestRewardAd();
    Seconds(2);
    EXPECT_TRUE(AdManager::IsLoadedRewardBasedVideo());
}

TEST_F(AdvertTest, WithoutNetworkTheVideoAnswersFalse) {
    device->network = false;
    Answers answers;
    app->ShowRewardBasedVideo(answers.Take());
    // Waits past the 20 s time-out, so the test holds whether the refusal comes at once or only
    // then.
    Seconds(21);
    EXPECT_EQ(answers.calls, std::vector<bool>{false});
}

// The second press replaces the first one's callback. The first is dropped without any answer, not
// even false, and the one video pays the second.
TEST_F(AdvertTest, TwoPressesInOneFrameAnswerOnlyTheSecond) {
    simulator->SetNextVideo(AdSimulator::VideoOutcome::Rewarded);
    Answers first, second;
    app->ShowRewardBasedVideo(first.Take());
    app->ShowRewardBasedVideo(second.Take());
    // Covers the 7.5 s or so that a watched video takes to answer.
    Seconds(12);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, std::vector<bool>{true});
}

// The first press keeps its own video and reward. The second, made at 2 s, finds no video of its
// own and is answered false; the checks come at 33 s, well after its 20 s time-out at 22 s.
TEST_F(AdvertTest, APressDuringAVideoNeverPaysTwice) {
    Answers first, second;
    app->ShowRewardBasedVideo(first.Take());
    Seconds(2);
    ASSERT_TRUE(VideoOnScreen());
    app->ShowRewardBasedVideo(second.Take());
    Seconds(6); // the video runs its course; the person closes it
    View().OnClose();
    Seconds(25);
    EXPECT_EQ(first.calls, std::vector<bool>{true});
    EXPECT_EQ(second.calls, std::vector<bool>{false});
}

TEST_F(AdvertTest, ClosingTheVideoByItsButtonBeforeTheEndPaysNothing) {
    Answers answers;
    app->ShowRewardBasedVideo(answers.Take());
    // One second of loading leaves the video about 2 s into its 5 s, so no reward has been earned.
    Seconds(3);
    ASSERT_TRUE(VideoOnScreen());
    View().OnClose();
    // Longer than the 1 s of grace after a close, during which a late reward could still change
    // the answer.
    Seconds(2);
    EXPECT_EQ(answers.calls, std::vector<bool>{false});
}

TEST_F(AdvertTest, AVideoThatBreaksOffPaysNothing) {
    // The rate applies to the playing and not to the loading: the video still comes on screen,
    // then breaks off.
    Restart({.failureRate = 1});
    Answers answers;
    app->ShowRewardBasedVideo(answers.Take());
    Seconds(8); // past the video's end: it stopped half-way
    // A video that breaks off stays on screen until it is closed, so the answer waits for the
    // press below.
    ASSERT_TRUE(VideoOnScreen());
    View().OnClose();
    Seconds(2);
    EXPECT_EQ(answers.calls, std::vector<bool>{false});
}

TEST_F(AdvertTest, AnInterstitialClosesOnceAndCountsForThePauseCheck) {
    // Set before any frame runs, so that the start-up preload already gets this answer.
    simulator->SetInterstitialFill(true);
    Seconds(2); // the start-up preload
    app->ShowAd_OnGameClear();
    // Set by the call itself, before the advert is visible, so a focus change caused by the advert
    // finds it in place.
    EXPECT_TRUE(app->skipPauseAd);
    Seconds(0.1);
    ASSERT_TRUE(View().InterstitialShown());
    Seconds(5);
    View().OnClose();
    View().OnClose(); // a second press finds nothing to close
    Seconds(0.1);
    EXPECT_FALSE(app->skipPauseAd);
    // The close stores its time, from which later pause checks measure; the tolerance covers the
    // 0.1 s of frames since.
    EXPECT_NEAR(AppCommon::_prvAdsTime, Platform::Time::realtimeSinceStartup(), 0.2);
    Seconds(2); // the same unit loads again for the next time
    EXPECT_TRUE(AdManager::IsLoadedInterstitial(
        Statics::Systems::Get(Statics::SystemsID::AD_ID_STAGE_CLEAR_AOS)));

    // The first pause comes about 22 s after the close and logs no attempt; the second, about 42 s
    // after it, logs one.
    Seconds(20);
    app->ShowAd_OnPauseScreen();
    EXPECT_TRUE(LogsWith("[[__ShowAd_OnPauseScreen__]]").empty());
    Seconds(20);
    app->ShowAd_OnPauseScreen();
    EXPECT_EQ(LogsWith("[[__ShowAd_OnPauseScreen__]]").size(), 1u);
}

TEST_F(AdvertTest, AMissingInterstitialIsSkippedAfterTenSeconds) {
    simulator->SetInterstitialFill(false);
    Seconds(2);
    app->ShowAd_OnGameClear();
    // One second more than the ten for which the show waits on a load.
    Seconds(11);
    EXPECT_FALSE(View().InterstitialShown());
    EXPECT_TRUE(app->skipPauseAd); // until some later interstitial closes
}

TEST_F(AdvertTest, OneBannerAtATime) {
    using Kind = AdManager::ViewType;
    app->ShowAdBanner();
    app->ShowAdBanner();
    Seconds(2);
    // Kept over the hiding and both later shows: the checks below rely on the view reusing this
    // one node.
    Platform::Node* banner = View().node()->Find("Banner");
    EXPECT_TRUE(banner->activeSelf());
    std::string unit = AdManager::AdUnitId(Kind::BannerView);
    EXPECT_NE(unit, "");
    app->HideAdBanner();
    EXPECT_FALSE(banner->activeSelf());
    // Hiding also forgets the unit, which is what lets the next show request a banner again.
    EXPECT_EQ(AdManager::AdUnitId(Kind::BannerView), "");

    // Back from the advert's page, the banner comes again at the bottom.
    app->ShowAdBanner();
    Seconds(2);
    View().OnBanner();
    Seconds(2);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(AdManager::AdUnitId(Kind::BannerView), unit);
    EXPECT_EQ(banner->anchorMin.y, 0);
}

// Time away decides: 9 s logs no pause check, 11 s logs one. The third return is long enough too,
// but `skipPauseAd` turns it into a log line of its own.
TEST_F(AdvertTest, FocusRegainedAfterMoreThanTenSecondsRunsThePauseCheck) {
    Seconds(40); // past the first 5 s and 30 s after start-up
    app->OnApplicationFocus(false);
    Seconds(9);
    app->OnApplicationFocus(true);
    EXPECT_TRUE(LogsWith("[[__ShowAd_OnPauseScreen__]]").empty());
    app->OnApplicationFocus(false);
    Seconds(11);
    app->OnApplicationFocus(true);
    EXPECT_EQ(LogsWith("[[__ShowAd_OnPauseScreen__]]").size(), 1u);
    app->skipPauseAd = true;
    app->OnApplicationFocus(false);
    Seconds(11);
    app->OnApplicationFocus(true);
    EXPECT_EQ(LogsWith("_______skipPauseAd___________").size(), 1u);
}

} // namespace

// ---- Analytics ----

namespace {
using App::GameAnalytics;
using Platform::Services::AnalyticsUploader;
using Json = nlohmann::ordered_json;

// Events go through the static GameAnalytics calls into the installed sink, and the tests read
// them back from the recorder.
class AnalyticsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        InstallUploader();
        // Without this the ordinary events are dropped and only the direct ones arrive.
        AppCommon::dependencyStatus = Platform::DependencyStatus::Available;
    }
    // The desktop's sink, as the frontends install it: no collection address, a file instead.
    void InstallUploader() {
        auto uploader = std::make_unique<AnalyticsUploader>("");
        // Taken before the move; the sink owns the uploader, so the pointer goes stale when
        // another is installed.
        recorder = uploader.get();
        Platform::Core::AnalyticsSink::Install(std::move(uploader));
    }
    // Reading empties the record, so each call returns only the events since the one before.
    Json TakeEvents() { return Json(recorder->TakeRecorded()); }
    AnalyticsUploader* recorder = nullptr;
};

TEST_F(AnalyticsTest, EventsCarryTheirExactNamesAndParameters) {
    GameAnalytics::Analytics_StageClear("8x8_1", true);
    GameAnalytics::Analytics_CoinGetAcquire(App::Analytics_Acquire::ads_shop, 30);
    GameAnalytics::Analytics_RewardExtra(App::Analytics_UIFunnel::message);
    GameAnalytics::Analytics_UiClick(App::Analytics_UI_PATH::stage_clear);
    GameAnalytics::Analytics_PurchaseNextStageDay(App::Analytics_UIFunnel::main, "4x4_3");
    GameAnalytics::Analytics_GiftTimer("cr_winter"); // ids are texts, written as they are
    GameAnalytics::Analytics_EarnVirtualCurrency("CASH", 120);
    GameAnalytics::Analytics_SpendVirtualCurrency("HINT", 1);
    EXPECT_EQ(TakeEvents(), Json::parse(R"([
        {"name": "stage_result_success", "params": {"stage": "8x8_1"}},
        {"name": "bonus_mission_clear", "params": {"stage": "8x8e1"}},
        {"name": "coin_get_acquire_ads_shop", "params": {}},
        {"name": "ex_reward_message", "params": {}},
        {"name": "ui_click_stage_clear", "params": {}},
        {"name": "stage_next_purchase_day", "params": {"stage": "4x4_3"}},
        {"name": "stage_next_purchase_main", "params": {}},
        {"name": "gift_timer_tier_cr_winter", "params": {}},
        {"name": "earn_virtual_currency", "params": {"virtual_currency_name": "CASH", "value": 120}},
        {"name": "spend_virtual_currency", "params": {"item_name": "HINT", "value": 1}}
    ])"));
    EXPECT_EQ(TakeEvents(), Json::array()); // each print sees only what is new
}

// Without a collection address the events land in the data folder, one JSON line each.
TEST_F(AnalyticsTest, WithoutAnEndpointEventsAreAppendedToTheFile) {
    GameAnalytics::Analytics_StageClear("8x8_1", false);
    recorder->Flush();
    GameAnalytics::Analytics_GiftTimer("7");
    recorder->Flush();
    auto file = Platform::FileSystem::ReadFile(
        Platform::FileSystem::DataPath(AnalyticsUploader::kFileName));
    ASSERT_TRUE(file);
    std::vector<std::string> names;
    std::istringstream lines(*file);
    for (std::string line; std::getline(lines, line);)
        names.push_back(Json::parse(line).value("name", ""));
    EXPECT_EQ(names, (std::vector<std::string>{"stage_result_success", "gift_timer_tier_7"}));
}

TEST_F(AnalyticsTest, AnUnavailableBackendSendsOnlyTheDirectEvents) {
    AppCommon::dependencyStatus = Platform::DependencyStatus::UnavailableOther;
    GameAnalytics::Analytics_StageStart("4x4_1");
    GameAnalytics::Analytics_ComingSoon();
    GameAnalytics::LogEventDirect("funnel_init_1_1");
    EXPECT_EQ(TakeEvents(), Json::parse(R"([{"name": "funnel_init_1_1", "params": {}}])"));
    // The flag may be set only when the event really went out; set here, it would keep the event
    // from ever being sent.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("SEND_COMMINGSOON", 0), 0); // still to be sent
}

TEST_F(AnalyticsTest, ComingSoonGoesOutOncePerInstallation) {
    GameAnalytics::Analytics_ComingSoon();
    GameAnalytics::Analytics_ComingSoon();
    EXPECT_EQ(TakeEvents().size(), 1u);
    // A new engine on the same data folder keeps the stored flag but needs its sink and dependency
    // status set up again.
    StartEngine(); // the app opened again on the same data
    InstallUploader();
    AppCommon::dependencyStatus = Platform::DependencyStatus::Available;
    GameAnalytics::Analytics_ComingSoon();
    EXPECT_EQ(TakeEvents(), Json::array());
}

TEST_F(AnalyticsTest, TheDependencyCheckAnswersWhatTheRunChose) {
    for (auto [choice, available] : {std::pair{"available", true}, {"unavailable", false}}) {
        Platform::BuildSettings::SetBackend(choice);
        std::optional<bool> answer;
        AppCommon app;
        app.Backend_Init([&](bool ok) { answer = ok; });
        Frames(1);
        EXPECT_EQ(answer, available) << choice;
        EXPECT_EQ(AppCommon::IsBackendAvailable(), available) << choice;
    }
    Platform::BuildSettings::SetBackend("");
    // A run without the backend plays offline, which is normal: said once, and not as an error.
    EXPECT_EQ(
        LogsWith("Playing offline: no online backend is configured (UnavailableDisabled)").size(),
        1u);
    EXPECT_TRUE(LogsWith("Could not resolve all backend dependencies").empty());
}
} // namespace
