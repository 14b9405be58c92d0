// Settings of the device: the first start's language on any device and market, the review flag
// kept per version, the contact mail's address and the option popup's switches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestEngine.h"
#include "app/AppCommon.h"
#include "app/PopupAlert.h"
#include "app/PopupConfirm.h"
#include "app/PopupLanguage.h"
#include "app/PopupManager.h"
#include "app/PopupOption.h"
#include "app/SoundManager.h"
#include "meta/UIController.h"
#include "platform/BuildSettings.h"
#include "platform/Node.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/CoreState.h"
#include "platform/core/EngineClasses.h"
#include "platform/headless/DeviceRecorder.h"
#include "shell/GameClasses.h"

using namespace Platform;
using Language = App::ELanguage;

namespace {

// Runs the player's device settings against the real game scene: first language, rating prompt,
// contact mail, and the sound and language popups. Each test starts from the base fixture's
// engine, on which the engine's and the game's classes are then registered. A test that needs the
// scene loads it with LoadGame, presses handlers directly, and reads the result from PlayerPrefs,
// SoundManager, the popup stack or the labels. A test that depends on the device swaps in a
// DeviceRecorder before the code under test asks for a locale or opens a URL.
class SettingsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        RegisterEngineClasses();
        RegisterGameClasses();
    }
    void TearDown() override {
        // The market is set through a static call, so it is cleared here to keep one case's market
        // from deciding the language in the next test.
        BuildSettings::SetMarket("");
        DataTest::TearDown();
    }
    void UseDevice(const char* language, const char* region) {
        engine->SetDeviceServices(
            std::make_unique<Headless::DeviceRecorder>(DeviceLocale{language, region}, true));
    }
    // A failed load is reported with its first error but does not stop the test, since gtest's
    // ASSERT macros cannot be used in a function that returns a value. The caller then gets null.
    Node* LoadGame() {
        std::vector<SceneError> errors;
        Node* scene = Scene::Load("scenes/Game", errors);
        EXPECT_TRUE(scene) << (errors.empty() ? "" : errors.front().ToString());
        Frames(3);
        return scene;
    }
};

// One first start: the locale a device reports, the market of the build, and the language expected
// before and after the scene loads. With "fr_CA" and no market, the device gives French and the
// loaded game shows English.
struct FirstStart {
    const char* name;
    const char* language;
    const char* region;
    const char* market;
    Language device; // what the device's language maps to
    Language shown;  // after the market's language is forced
};

class FirstStartTest : public SettingsTest, public ::testing::WithParamInterface<FirstStart> {};

// Whatever the device reports, korea ends in Korean, japan in Japanese, and global or an empty
// market in English. An unknown device language counts as English, and for Chinese a script tag
// outweighs the region: zh-Hans-HK is simplified although Hant-HK is traditional.
const FirstStart kFirstStarts[] = {
    {"traditional chinese korea", "zh", "TW", "korea", Language::Zh_Trad, Language::Ko},
    {"traditional chinese global", "zh", "TW", "global", Language::Zh_Trad, Language::En},
    {"traditional chinese japan", "zh", "TW", "japan", Language::Zh_Trad, Language::Ja},
    {"traditional chinese no market", "zh", "Hant", "", Language::Zh_Trad, Language::En},
    {"unknown korea", "xx", "YY", "korea", Language::En, Language::Ko},
    {"unknown global", "xx", "YY", "global", Language::En, Language::En},
    {"unknown japan", "xx", "YY", "japan", Language::En, Language::Ja},
    {"unknown no market", "xx", "", "", Language::En, Language::En},
    // Devices that report the whole tag, or the script with the region.
    {"tag with underscore", "zh_TW", "", "", Language::Zh_Trad, Language::En},
    {"tag with hyphen and encoding", "ZH-tw.UTF-8", "", "korea", Language::Zh_Trad, Language::Ko},
    {"script and region", "zh", "Hant-HK", "japan", Language::Zh_Trad, Language::Ja},
    {"simplified script in hong kong", "zh-Hans-HK", "", "", Language::Zh_Simp, Language::En},
    {"plain chinese", "zh", "CN", "", Language::Zh_Simp, Language::En},
    {"french tag", "fr_CA", "", "", Language::Fr, Language::En},
};

} // namespace

// Checks the two stages of a first start apart: the language taken from the device alone, then the
// one forced when the scene loads with a market set.
TEST_P(FirstStartTest, ChoosesTheDeviceLanguageThenTheMarkets) {
    const FirstStart& c = GetParam();
    UseDevice(c.language, c.region);
    PlayerPrefs::DeleteAll();
    App::AppCommon::SetLanguage(Language::None);
    // The second delete removes anything the reset to None may have stored, so the next call finds
    // no saved language and has to ask the device.
    PlayerPrefs::DeleteAll();
    App::AppCommon::SetLanguage(); // what start-up does first
    EXPECT_EQ(App::AppCommon::Language(), c.device);
    // The default of -1 matches no expected language, so a missing key fails here too.
    EXPECT_EQ(PlayerPrefs::GetInt("AppCommon.Language", -1), int(c.device));

    // Forgetting the saved choice makes the scene load count as a first start again; the language
    // in memory is still the device's.
    PlayerPrefs::DeleteAll();
    BuildSettings::SetMarket(c.market);
    LoadGame();
    EXPECT_EQ(App::AppCommon::Language(), c.shown);
    EXPECT_EQ(PlayerPrefs::GetInt("AppCommon.Language", -1), int(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstStartTest, ::testing::ValuesIn(kFirstStarts),
                         NameOfCase<FirstStart>);

// Play 12 is a multiple of six and asks, 13 is not, and 0 must not ask although it divides evenly.
TEST_F(SettingsTest, TheRatingFunnelComesEverySixthPlayUntilThisVersionIsRated) {
    Core::App().version = "1.0.3";
    EXPECT_TRUE(App::AppCommon::IsReviewDue(12));
    EXPECT_FALSE(App::AppCommon::IsReviewDue(13));
    EXPECT_FALSE(App::AppCommon::IsReviewDue(0));
    App::AppCommon::SetIsReviewAsk(true);
    // The version is part of the key, so 1.0.4 below reads a key that was never set, and the
    // answer given for 1.0.3 does not silence it.
    EXPECT_EQ(PlayerPrefs::GetInt("IsReviewAsk1.0.3", 0), 1);
    EXPECT_FALSE(App::AppCommon::IsReviewDue(12));
    Core::App().version = "1.0.4"; // an update asks again
    EXPECT_TRUE(App::AppCommon::IsReviewDue(12));
}

TEST_F(SettingsTest, TheContactMailEscapesTheSubjectAndNamesThePlayer) {
    UseResources({{"text/statics/versions.json", R"({"systems": 1, "locale": 1})"},
                  {"text/statics/systems1.json",
                   R"([{"id": 5, "key": "HELP_TO", "value": "help@example.com"}])"},
                  {"text/statics/locale1.json",
                   R"([{"id": 1, "key": "EMAIL_SUBJECT", "en": "A+B C"},
                       {"id": 2, "key": "EMAIL_BODY", "en": "Hi!"}])"}});
    LoadTables();
    auto recorder = std::make_unique<Headless::DeviceRecorder>(DeviceLocale{"en", "US"}, true);
    // The engine takes ownership of the recorder below, so this plain pointer is kept first to
    // read the opened URLs later. It is valid only while the engine holds that recorder.
    Headless::DeviceRecorder* device = recorder.get();
    engine->SetDeviceServices(std::move(recorder));
    std::string uid = App::AppCommon::DEVICE_UID();
    ASSERT_EQ(uid.size(), 32u);
    // Table texts are percent-encoded: "A+B C" becomes A%2BB%20C and "Hi!" becomes Hi%21. The line
    // breaks and the player label around the id stay as they are.
    const std::string address = "mailto:help@example.com?subject=A%2BB%20C&body=\n\n\n"
                                "유저 정보 : " +
                                uid + "\n\n\nHi%21";
    EXPECT_EQ(App::AppCommon::EmailAddress(), address);
    // The option popup's contact button opens it through the URL opener.
    App::AppCommon::SendEmail();
    EXPECT_EQ(device->TakeUrls(), std::vector<std::string>{address});
}

TEST_F(SettingsTest, TheOptionPopupSwitchesMusicAndEffects) {
    LoadGame();
    auto* option = MetaGame::PopupManager::ShowPopup<MetaGame::PopupOption>();
    ASSERT_TRUE(option);
    Frames(30);
    ASSERT_TRUE(option->m_Bgm_On && option->m_Bgm_Off && option->m_Music);
    EXPECT_TRUE(option->m_Bgm_On->activeSelf());
    // OnBGM is a toggle: this call mutes, and the second one below unmutes. OnSFX between them
    // changes the effects' own switch.
    option->OnBGM();
    EXPECT_TRUE(App::SoundManager::IsMuteBGM());
    EXPECT_TRUE(option->m_Bgm_Off->activeSelf());
    EXPECT_FALSE(option->m_Bgm_On->activeSelf());
    EXPECT_EQ(option->m_Music->color, option->m_DisableColor);
    option->OnSFX();
    EXPECT_TRUE(App::SoundManager::IsMuteSFX());
    option->OnBGM();
    EXPECT_FALSE(App::SoundManager::IsMuteBGM());
    EXPECT_EQ(option->m_Music->color, option->m_EnableColor);
}

// The title's speaker stays visible behind the settings: it follows the music switch at once,
// and its own taps switch the settings' toggles' source too.
TEST_F(SettingsTest, TheTitlesSpeakerFollowsTheMusicSwitchAtOnce) {
    LoadGame();
    auto* title = MetaGame::UIController::singleton;
    ASSERT_TRUE(title && title->m_SoundOn && title->m_SoundOff);
    EXPECT_TRUE(title->m_SoundOff->activeSelf()); // music plays: the button turns it off
    auto* option = MetaGame::PopupManager::ShowPopup<MetaGame::PopupOption>();
    ASSERT_TRUE(option);
    // No frame runs between this call and the checks, so the title must be updated within the call
    // itself.
    option->OnBGM();
    EXPECT_TRUE(title->m_SoundOn->activeSelf());
    EXPECT_FALSE(title->m_SoundOff->activeSelf());
    option->OnBGM();
    EXPECT_TRUE(title->m_SoundOff->activeSelf());
    EXPECT_FALSE(title->m_SoundOn->activeSelf());
    title->OnSoundOff();
    EXPECT_TRUE(App::SoundManager::IsMuteBGM());
    EXPECT_TRUE(title->m_SoundOn->activeSelf());
}

// A desktop has no games service: each of its buttons answers with a notice titled by what
// was asked for, rather than with nothing.
TEST_F(SettingsTest, GamesServiceButtonsSayTheyAreNotOnThisDevice) {
    LoadGame();
    // Set after the load, because loading the scene on a first start forces the market's language
    // over an earlier choice.
    App::AppCommon::SetLanguage(Language::Ja);
    auto* title = MetaGame::UIController::singleton;
    ASSERT_TRUE(title);
    struct Ask {
        std::function<void()> press;
        const char* title;
    };
    // The login button sits on the option popup, so that case opens the popup first and its notice
    // comes up on top of it.
    const Ask asks[] = {
        {[title] { title->OnAchivement(); }, "実績"},
        {[title] { title->OnRanking(); }, "ランキング"},
        {[] { MetaGame::PopupManager::ShowPopup<MetaGame::PopupOption>()->OnLogin(); }, "ログイン"},
    };
    for (const Ask& ask : asks) {
        ask.press();
        auto* notice =
            dynamic_cast<MetaGame::PopupAlert*>(MetaGame::PopupManager::GetCurrentPopup());
        ASSERT_TRUE(notice) << ask.title;
        EXPECT_EQ(notice->m_Title->text(), ask.title);
        EXPECT_EQ(notice->m_Contents->text(), "この端末では使えません。");
        // The login case leaves two popups on the stack, so hiding just one would carry the option
        // popup into whatever follows.
        while (MetaGame::PopupManager::GetPopupCount() > 0)
            MetaGame::PopupManager::HidePopup();
        Frames(30);
    }
}

TEST_F(SettingsTest, ClosingTheLanguagePopupMovesEveryLabelToTheNewFace) {
    Node* scene = LoadGame();
    ASSERT_TRUE(scene);
    auto* option = MetaGame::PopupManager::ShowPopup<MetaGame::PopupOption>();
    ASSERT_TRUE(option);
    option->OnLanguage();
    auto* language =
        dynamic_cast<MetaGame::PopupLanguage*>(MetaGame::PopupManager::GetCurrentPopup());
    ASSERT_TRUE(language);
    Frames(30);

    // The choice counts at once for AppCommon, but the typeface used by labels changes only in
    // OnClose.
    language->OnKo();
    EXPECT_EQ(App::AppCommon::Language(), Language::Ko);
    // The other screens keep their texts and face until the popup closes.
    EXPECT_EQ(Text::LocaleTypeface(), Typeface::Latin);
    language->OnClose();
    EXPECT_EQ(Text::LocaleTypeface(), Typeface::Korean);
    std::vector<Text*> texts;
    scene->GetComponentsInChildren(texts, true);
    for (Text* text : texts) {
        // Only labels marked Locale follow the language; one with a fixed typeface keeps it and is
        // skipped.
        if (text->typeface != Typeface::Locale) continue;
        EXPECT_EQ(text->ResolvedTypeface(), Typeface::Korean) << text->node()->Path();
    }
    ASSERT_TRUE(option->m_Language);
    EXPECT_EQ(option->m_Language->text(), "한국어");
}

TEST_F(SettingsTest, EnjoyingTheGameAsksForARatingATenthOfASecondLater) {
    LoadGame();
    App::AppCommon::instance->ShowEnjoy();
    auto* confirm =
        dynamic_cast<MetaGame::PopupConfirm*>(MetaGame::PopupManager::GetCurrentPopup());
    ASSERT_TRUE(confirm && confirm->m_Title);
    EXPECT_EQ(confirm->m_Title->text(), "ENJOYING FINDLET?");
    confirm->OnRight();
    Frames(3); // under 0.1 s
    // The first question is gone and the second has not come yet: three frames fall short of the
    // delay, and the six more below pass it.
    EXPECT_TRUE(MetaGame::PopupManager::PopupStack().empty());
    Frames(6);
    EXPECT_EQ(MetaGame::PopupManager::PopupStack(), std::vector<std::string>{"PopupConfirm"});
    // The second question is read through the pointer taken for the first, so the same popup
    // object is shown again with new texts.
    EXPECT_EQ(confirm->m_Title->text(), "RATE US");
    EXPECT_EQ(confirm->m_Contents->text(), "Would you like to rate Findlet?");
    // Set before the press, because the answer is stored under the version current at that moment.
    Core::App().version = "2.0.0";
    confirm->OnRight(); // rate: the store page opens and this version is not asked again
    EXPECT_TRUE(App::AppCommon::IsReviewAsk());
}
