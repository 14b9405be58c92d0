// The small interface helpers (the button that fires on press, the frame animation, the
// loading caption, dialog-title upper-casing, the language's face and the market's pictures) and
// the application component's start-up language choice and its saves when the app may be ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/AppCommon.h"
#include "app/FastButton.h"
#include "app/Loading.h"
#include "app/LocaleFont.h"
#include "app/LocaleFontAssets.h"
#include "app/LocaleImage.h"
#include "app/SpriteAnimator.h"
#include "app/TextCase.h"
#include "data/FLDatabase.h"
#include "data/ServerStatic.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/BuildSettings.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/PlayerPrefs.h"
#include "platform/Text.h"
#include "player/LXUser.h"
#include "shell/Findlet.h"

using namespace Platform;
using App::AppCommon;

namespace {
// A 200 x 100 fast button in the middle of the screen, with its tint image and a click count.
class FastButtonTest : public EngineFixture {
protected:
    // The button's node is left at the root's centre, and one frame runs before any test, so a
    // press always reaches a button that is already live. Clicks are counted through onClick, the
    // call the tests expect one frame after the press.
    void SetUp() override {
        EngineFixture::SetUp();
        Node* node = Engine::Root()->CreateChild("Fast");
        node->sizeDelta = {200, 100};
        node->AddComponent<Image>();
        button = node->AddComponent<App::FastButton>();
        button->m_FxImage = node->CreateChild("Fx")->AddComponent<Image>();
        button->onClick = [this] { ++clicks; };
        Frames(1);
    }
    Color Tint() const { return button->m_FxImage->color; }

    // The 200 x 100 button around this point covers x 260 to 460 and y 590 to 690. kOutside keeps
    // the same x but has y 100, so it misses the button on height alone.
    static constexpr Vec2 kCentre{360, 640};
    static constexpr Vec2 kOutside{360, 100};
    App::FastButton* button = nullptr;
    int clicks = 0;
};
} // namespace

// The press is followed over two frames: in the first, buttonFx runs and the tint turns grey while
// clicks is still 0; in the second, the click comes although the pointer is still down.
TEST_F(FastButtonTest, FiresOnceOneFrameAfterThePressWhereverItIsReleased) {
    int effects = 0;
    button->buttonFx = [&] { ++effects; };
    engine->PointerDown(0, kCentre);
    Frames(1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Tint(), Color::Grey());
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // Sliding off restores the tint before the release. The release outside must then add no
    // second click, so clicks stays 1 after two more frames.
    engine->PointerMove(0, kOutside);
    Frames(1);
    EXPECT_EQ(Tint(), Color::White());
    engine->PointerUp(0, kOutside);
    Frames(2);
    EXPECT_EQ(clicks, 1);

    // Released on the button: the release only restores the tint.
    engine->PointerDown(0, kCentre);
    // Only one frame passes before the release, so the click is still pending when the pointer
    // goes up. It must arrive all the same, which brings the count to 2.
    Frames(1);
    engine->PointerUp(0, kCentre);
    Frames(2);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Tint(), Color::White());
}

TEST_F(FastButtonTest, ADestroyedButtonFiresNothing) {
    // The effect runs in the frame of the press, so the node is destroyed between the press and
    // the click that is due one frame later. Three frames are more than a normal click needs, so a
    // late one would still be counted.
    button->buttonFx = [this] { button->node()->Destroy(); };
    engine->PointerDown(0, kCentre);
    Frames(3);
    EXPECT_EQ(clicks, 0);
}

namespace {
class SpriteAnimatorTest : public EngineFixture {
protected:
    // The fields are filled after AddComponent, so the animator does nothing by itself here: a
    // test either calls Play or sets playOnAwake and then hides and shows the node. The image is
    // also kept in the fixture, where each call replaces the one before.
    App::SpriteAnimator* Make(std::vector<std::string> frames) {
        Node* node = Engine::Root()->CreateChild("Anim");
        image = node->AddComponent<Image>();
        auto* animator = node->AddComponent<App::SpriteAnimator>();
        animator->m_Sprites = std::move(frames);
        animator->m_Image = image;
        animator->m_Interval = 0.1f;
        return animator;
    }
    Image* image = nullptr;
};
} // namespace

TEST_F(SpriteAnimatorTest, ShowsEachFrameForItsIntervalOnceOrInALoop) {
    struct Case {
        bool loop;
        std::vector<std::pair<double, const char*>> seen; // seconds after Play, frame
    };
    // At 0.1 s a frame, f0 shows from 0, f1 from 0.1 and f2 from 0.2. A single run then stays on
    // f2, as at 0.35 and 1.0, while a loop wraps to f0 at 0.3 and reaches f1 at 0.4. The 0.18 row
    // checks that a frame isn't replaced early.
    const Case cases[] = {
        {false, {{0.0, "f0"}, {0.1, "f1"}, {0.18, "f1"}, {0.2, "f2"}, {0.35, "f2"}, {1.0, "f2"}}},
        {true, {{0.0, "f0"}, {0.2, "f2"}, {0.3, "f0"}, {0.4, "f1"}}},
    };
    for (const Case& c : cases) {
        auto* animator = Make({"f0", "f1", "f2"});
        animator->Play(c.loop);
        double at = 0;
        for (auto [time, frame] : c.seen) {
            // The table holds times since Play but Seconds advances by a step, so the time already
            // spent is taken off: going from 0.1 to 0.18 advances 0.08. The first step is 0, so f0
            // must show without any wait.
            Seconds(time - at);
            at = time;
            EXPECT_EQ(image->sprite, frame) << "loop " << c.loop << " at " << time;
        }
        // A single run ends its routine after the last frame, while a loop keeps exactly one going
        // until the node is destroyed.
        EXPECT_EQ(animator->RunningRoutineCount(), c.loop ? 1u : 0u);
        animator->node()->Destroy();
        Frames(1);
    }
}

TEST_F(SpriteAnimatorTest, StartsByItselfEachTimeItIsShown) {
    auto* animator = Make({"f0", "f1", "f2"});
    // Both flags are set after the component was added, so the node is switched off and on to make
    // it start with them.
    animator->m_Loop = animator->playOnAwake = true;
    Node* node = animator->node();
    node->SetActive(false);
    node->SetActive(true);
    Seconds(0.1);
    EXPECT_EQ(image->sprite, "f1");
    node->SetActive(false);
    // Time passes while the node is hidden, yet showing it starts again at f0 at once, before any
    // frame has run. The 0.2 s after that lead to f2, as in a first run.
    Seconds(0.1);
    node->SetActive(true);
    EXPECT_EQ(image->sprite, "f0");
    Seconds(0.2);
    EXPECT_EQ(image->sprite, "f2");
}

TEST_F(SpriteAnimatorTest, NoFramesShowNothingAndNeverSpin) {
    // A loop over no frames has nothing to wait for between rounds, so it would never give control
    // back. Play must leave no routine behind and must not touch the sprite that was there.
    auto* animator = Make({});
    image->sprite = "kept";
    animator->Play(true);
    Frames(2);
    EXPECT_EQ(image->sprite, "kept");
    EXPECT_EQ(animator->RunningRoutineCount(), 0u);
}

using LoadingTest = EngineFixture;

TEST_F(LoadingTest, CaptionCountsDotsTwiceOverThenStops) {
    Node* node = Engine::Root()->CreateChild("Loading");
    // The node is hidden while it is built, so that m_Loading points to its text before the
    // component starts and writes the caption.
    node->SetActive(false);
    auto* loading = node->AddComponent<App::Loading>();
    loading->m_Loading = node->AddComponent<Text>();
    node->SetActive(true);
    const std::string caption = KestrelUtil::ExtensionMethod::Locale("LOADING");
    // A dot is added every 0.5 s, from one to five, so a round takes 2.5 s. The second round
    // starts at 2.5 with one dot and reaches five at 4.5, where the caption stays. By the last
    // check at 7.0 s the routine must be gone.
    const std::pair<double, int> expected[] = {
        {0.0, 1}, {0.5, 2}, {2.0, 5}, {2.5, 1}, {4.5, 5}, {5.0, 5}, {7.0, 5},
    };
    double at = 0;
    for (auto [time, dots] : expected) {
        Seconds(time - at);
        at = time;
        EXPECT_EQ(loading->m_Loading->text(), caption + std::string(size_t(dots), '.')) << time;
    }
    EXPECT_EQ(loading->RunningRoutineCount(), 0u);

    // Shown again, it starts over.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(loading->m_Loading->text(), caption + ".");
}

using LocaleFontTest = EngineFixture;

// The label goes through three stages: no application object, where it keeps the Locale face; an
// object present, where it takes the face of the language; then changes of language while shown
// and while hidden.
TEST_F(LocaleFontTest, ALabelTakesTheFaceOnceTheAppExistsAndFollowsChangesWhileEnabled) {
    using L = AppCommon::ELanguage;
    AppCommon::SetLanguage(L::Ko);
    Node* node = Engine::Root()->CreateChild("Label");
    node->SetActive(false);
    auto* label = node->AddComponent<Text>();
    label->SetText("kept");
    node->AddComponent<App::LocaleFont>();
    node->SetActive(true);
    Frames(2);
    EXPECT_EQ(label->typeface, Typeface::Locale); // no application object yet

    // This object lives on the test's stack while the static pointer refers to it, so the pointer
    // must be cleared before the test ends. The checks use EXPECT and not ASSERT, so a failed one
    // doesn't skip that last step.
    AppCommon app;
    AppCommon::instance = &app;
    Frames(1);
    EXPECT_EQ(label->typeface, Typeface::Korean);
    EXPECT_EQ(label->text(), "kept");

    AppCommon::SetLanguage(L::Ja);
    // No frame runs between Refresh and the check, so an enabled label must change its face within
    // the call.
    App::LocaleFontAssets::Refresh();
    EXPECT_EQ(label->typeface, Typeface::Japanese);
    // A hidden label hears of no change; it takes the face when it is shown again.
    node->SetActive(false);
    AppCommon::SetLanguage(L::Fr);
    App::LocaleFontAssets::Refresh();
    EXPECT_EQ(label->typeface, Typeface::Japanese);
    // The face changes on activation alone, without another Refresh: from Japanese, kept while
    // hidden, to Latin for French.
    node->SetActive(true);
    EXPECT_EQ(label->typeface, Typeface::Latin);
    AppCommon::instance = nullptr;
}

using LocaleImageTest = EngineFixture;

TEST_F(LocaleImageTest, PicturesFollowTheMarketNotTheLanguage) {
    // The language stays Korean through all the cases, so the Japanese and English pictures can
    // only come from the market.
    AppCommon::SetLanguage(AppCommon::ELanguage::Ko);
    const std::pair<const char*, const char*> cases[] = {
        {"japan", "logo_ja"}, {"korea", "logo_ko"}, {"global", "logo_en"}, {"", "logo_en"}};
    for (auto [market, picture] : cases) {
        BuildSettings::SetMarket(market);
        Node* node = Engine::Root()->CreateChild("Pictures");
        // The node is built while hidden, so that the targets and the three picture lists are
        // filled before the component is enabled and picks one.
        node->SetActive(false);
        auto* image = node->AddComponent<Image>();
        auto* pictures = node->AddComponent<App::LocaleImage>();
        pictures->targets = {image};
        pictures->m_ko = {"logo_ko"};
        pictures->m_en = {"logo_en"};
        pictures->m_ja = {"logo_ja"};
        node->SetActive(true);
        EXPECT_EQ(image->sprite, picture) << "market " << market;
        node->Destroy();
        Frames(1);
    }
    // The market is set through a static call and not on a node of this test, so it is put back
    // here for the tests that follow.
    BuildSettings::SetMarket("");
}

TEST(TextCaseTest, UpperCasesLatinLettersAndLeavesOtherScriptsAlone) {
    // Accented letters change as whole UTF-8 sequences: ÿ is C3 BF and its capital Ÿ is C5 B8, so
    // both bytes differ. The letter ß is kept and not turned into two letters, and scripts without
    // case come out byte for byte the same.
    const std::pair<const char*, const char*> cases[] = {
        {"Findlet", "FINDLET"},     {"Paramètres", "PARAMÈTRES"},
        {"Español ñ", "ESPAÑOL Ñ"}, {"straße", "STRAßE"},
        {"cœur ÿ", "CŒUR Ÿ"},       {"언어 日本語 ไทย", "언어 日本語 ไทย"},
        {"x\xC3", "X\xC3"}, // a cut sequence is copied as it is
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(App::TextCase::ToUpper(in), out) << in;
}

using LanguageTest = EngineFixture;

TEST_F(LanguageTest, DeviceLanguageMapsToAnInterfaceLanguage) {
    using L = AppCommon::ELanguage;
    // Only Chinese looks at the region: TW and Hant give the traditional form, CN and no region
    // the simplified one. German from AT and Spanish from MX still map by language, and a language
    // without its own entry, such as pt, falls back to English.
    const std::tuple<const char*, const char*, L> cases[] = {
        {"zh", "CN", L::Zh_Simp},   {"zh", "", L::Zh_Simp}, {"zh", "TW", L::Zh_Trad},
        {"zh", "Hant", L::Zh_Trad}, {"fr", "FR", L::Fr},    {"de", "AT", L::De},
        {"id", "ID", L::Id},        {"ja", "JP", L::Ja},    {"ko", "KR", L::Ko},
        {"es", "MX", L::Es},        {"th", "TH", L::Th},    {"pt", "BR", L::En},
        {"en", "GB", L::En},
    };
    for (auto [language, region, expected] : cases)
        EXPECT_EQ(AppCommon::LanguageOf(language, region), expected) << language << "-" << region;
}

TEST_F(LanguageTest, AStoredLanguageWinsOverTheDevice) {
    // The language is stored as the number of its enum value, so reordering ELanguage would change
    // what stored settings mean.
    PlayerPrefs::SetInt("AppCommon.Language", int(AppCommon::ELanguage::Fr));
    AppCommon::SetLanguage();
    EXPECT_EQ(AppCommon::Language(), AppCommon::ELanguage::Fr);

    // Nothing stored (or a value out of range): the device's language, stored at once.
    for (int stored : {0, 99}) {
        // The unusable value is written anew in each pass, because SetLanguage stores its own
        // choice: without this the second pass would find English from the first and prove nothing
        // about 99.
        PlayerPrefs::SetInt("AppCommon.Language", stored);
        AppCommon::SetLanguage();
        EXPECT_EQ(AppCommon::Language(), AppCommon::ELanguage::En); // the engine's default device
        EXPECT_EQ(PlayerPrefs::GetInt("AppCommon.Language"), int(AppCommon::ELanguage::En));
    }
}

namespace {
// The application component on a fresh data folder, with the tables and the player record
// loaded.
class FindletSaveTest : public EngineFixture {
protected:
    // The player record is static and outlives an engine, so it is unloaded before the components
    // load a new one. A failed ASSERT in SetUp makes the framework skip the test body, so the test
    // never runs without a record.
    void SetUp() override {
        EngineFixture::SetUp();
        LXUser::Unload();
        Engine::Root()->CreateChild("Database")->AddComponent<FLDatabase>();
        Engine::Root()->CreateChild("App")->AddComponent<Findlet>();
        Frames(2);
        ASSERT_TRUE(LXUser::IsInitialize());
    }
    // The record and the tables are static too, so both are dropped here, before the base fixture
    // takes the engine down.
    void TearDown() override {
        LXUser::Unload();
        ServerStatic::Clear();
        EngineFixture::TearDown();
    }
    bool RecordOnDisk() const {
        // The test below removes the file under the same literal name, so both places must change
        // together.
        return FileSystem::Exists(FileSystem::DataPath("dQBzAGUAcgBfAGQAYQB0AGEA"));
    }
};
} // namespace

TEST_F(FindletSaveTest, AChangedRecordIsSavedWhenTheAppMayBeEnded) {
    const std::pair<const char*, std::function<void(Core::EngineCore&)>> moments[] = {
        {"focus lost", [](Core::EngineCore& e) { e.SetFocus(false); }},
        {"background", [](Core::EngineCore& e) { e.ApplicationPause(true); }},
        {"quit", [](Core::EngineCore& e) { e.ApplicationQuit(); }},
    };
    // Each event is sent twice: first with an unchanged record, which must write nothing, then
    // after a change, which must write the file. Nothing resumes the app in between, so the second
    // event must save even when the engine is already out of focus or paused.
    for (auto& [moment, happen] : moments) {
        // Start-up or the pass before may have left a file, which would hide whether this event
        // wrote one.
        FileSystem::Remove(FileSystem::DataPath("dQBzAGUAcgBfAGQAYQB0AGEA"));
        happen(*engine);
        Frames(1);
        EXPECT_FALSE(RecordOnDisk()) << moment << ": nothing changed, nothing written";
        // Adding to the present amount makes a real change in every pass, whereas a fixed amount
        // would be the same again in the second.
        LXUser::SetCash(LXUser::Cash() + 10);
        happen(*engine);
        Frames(1);
        EXPECT_TRUE(RecordOnDisk()) << moment;
    }
}

// Addresses carry texts from every language: each UTF-8 byte outside the unreserved set is
// percent-encoded, so a space, a plus sign or an ampersand can never change the address.
TEST(AppCommonEscapeURL, PercentEncodesEverythingButUnreservedCharacters) {
    // Each byte outside the set becomes a percent sign and two upper-case hex digits, so 신, whose
    // bytes are EC 8B A0, becomes %EC%8B%A0. The percent sign is encoded too, as %25, so text that
    // is escaped twice comes out different from text escaped once.
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"unreserved stay", "AZaz09-._~", "AZaz09-._~"},
        {"space and plus", "a b+c", "a%20b%2Bc"},
        {"separators of an address", "?&=#/:@%", "%3F%26%3D%23%2F%3A%40%25"},
        {"line breaks", "\n\r", "%0A%0D"},
        {"Hangul, three bytes each", "신고", "%EC%8B%A0%EA%B3%A0"},
        {"a four-byte character", "\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"empty", "", ""},
    };
    for (auto c : cases)
        EXPECT_EQ(App::AppCommon::EscapeURL(c.text), c.expected) << c.name;
}
