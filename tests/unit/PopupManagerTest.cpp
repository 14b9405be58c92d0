// The popup manager and the basic popups: the stack of names, the hide animation that a
// re-show cancels, one-shot button actions, the open and close sounds, and the back key of the
// application component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/AppCommon.h"
#include "app/LXSoundManager.h"
#include "app/PopupAlert.h"
#include "app/PopupConfirm.h"
#include "app/PopupManager.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/AnimationClip.h"
#include "platform/headless/AudioRecorder.h"
#include "shell/GameClasses.h"

using namespace Platform;
using KestrelUtil::ExtensionMethod;
using MetaGame::Popup;
using MetaGame::PopupAlert;
using MetaGame::PopupConfirm;
using MetaGame::PopupManager;

namespace {
using Names = std::vector<std::string>;

// A manager holding the game's two basic popups, the alert under a child name with an
// underscore (which the registry ignores).
class PopupManagerTest : public EngineFixture {
protected:
    // Builds a small tree from inline JSON instead of loading the game's scene, so that just these
    // two popups are registered. A fatal failure in here keeps the test body from running.
    void SetUp() override {
        EngineFixture::SetUp();
        // The JSON below names PopupManager by its type, so the class must be known before
        // Scene::Build.
        RegisterGameClasses();
        Json manager = {
            {"name", "PopupManager"},
            {"stretch", true},
            {"components", {{{"type", "PopupManager"}}}},
            {"children",
             {{{"prefab", "popups/PopupAlert"}, {"name", "Popup_Alert"}, {"active", false}},
              {{"prefab", "popups/PopupConfirm"}, {"name", "PopupConfirm"}, {"active", false}}}}};
        std::vector<SceneError> errors;
        auto tree = Scene::Build(manager, "test", errors);
        ASSERT_TRUE(errors.empty()) << errors.front().ToString();
        // The root takes over the tree. managerNode and the two popup pointers only borrow from
        // it.
        managerNode = Engine::Root()->AddChild(std::move(tree));
        alert = dynamic_cast<PopupAlert*>(PopupManager::GetPopup<PopupAlert>());
        confirm = dynamic_cast<PopupConfirm*>(PopupManager::GetPopup<PopupConfirm>());
        // Either pointer is null if the lookup or the cast failed, and the tests use both without
        // checking.
        ASSERT_TRUE(alert && confirm);
    }

    // A popup in the middle of its hide animation still counts as shown, because its node stays
    // active until the clip ends.
    static bool Shown(Popup* p) { return p->node()->activeInHierarchy(); }

    Node* managerNode = nullptr;
    PopupAlert* alert = nullptr;
    PopupConfirm* confirm = nullptr;
};
} // namespace

TEST_F(PopupManagerTest, EachShowingStacksUnlessTheSamePopupIsOnTop) {
    struct Case {
        const char* name;
        std::vector<bool> showAlert; // true: PopupAlert, false: PopupConfirm
        // The expected names from the oldest to the topmost. A popup shown again after another one
        // appears twice.
        Names stack;
    };
    const Case cases[] = {
        {"alert twice", {true, true}, {"PopupAlert"}},
        {"A, B, A", {true, false, true}, {"PopupAlert", "PopupConfirm", "PopupAlert"}},
        {"A, B, B", {true, false, false}, {"PopupAlert", "PopupConfirm"}},
    };
    // The cases share one manager, so each must leave the stack empty for the next.
    for (const Case& c : cases) {
        for (bool a : c.showAlert) {
            Popup* shown = a ? static_cast<Popup*>(PopupManager::ShowPopup<PopupAlert>())
                             : PopupManager::ShowPopup<PopupConfirm>();
            EXPECT_EQ(PopupManager::GetCurrentPopup(), shown) << c.name;
        }
        EXPECT_EQ(PopupManager::PopupStack(), c.stack) << c.name;
        // The popup shown last is drawn above its siblings.
        EXPECT_EQ(managerNode->children().back().get(), PopupManager::GetCurrentPopup()->node());
        // One close for each entry of the stack, not for each showing: "alert twice" shows two
        // times but needs a single close.
        for (size_t i = 0; i < c.stack.size(); ++i)
            PopupManager::HidePopup();
        EXPECT_EQ(PopupManager::GetPopupCount(), 0) << c.name;
        EXPECT_EQ(PopupManager::GetCurrentPopup(), nullptr);
        // Longer than the hide clip, which the next test holds to at most 0.3 seconds.
        Seconds(0.5);
        EXPECT_FALSE(Shown(alert) || Shown(confirm)) << c.name;
    }
}

TEST_F(PopupManagerTest, HidingLastsAsLongAsTheHideClipAndAReShowCancelsIt) {
    auto clip = Platform::AnimationClip::Load("anim/PopupHide");
    ASSERT_NE(clip, nullptr);
    // The clip must last more than two frames, or the step to one frame before its end would prove
    // nothing.
    ASSERT_GT(clip->duration, 2.0f / 60);
    ASSERT_LE(clip->duration, 0.3f);
    PopupManager::ShowPopup<PopupAlert>();
    EXPECT_EQ(alert->m_Animator->currentState(), "PopupShow");
    Seconds(0.5);
    PopupManager::HidePopup();
    EXPECT_EQ(alert->m_Animator->currentState(), "PopupHide");
    // Stops one frame of 1/60 second short of the end, where the popup must still be visible. The
    // single frame after it must switch the node off.
    Seconds(clip->duration - 1.0f / 60);
    EXPECT_TRUE(Shown(alert));
    Seconds(1.0f / 60);
    EXPECT_FALSE(Shown(alert)); // gone as the clip ends, not left invisible on top

    PopupManager::ShowPopup<PopupAlert>();
    Seconds(0.5);
    PopupManager::HidePopup();
    Seconds(0.2);
    // If the earlier hide were still pending, it would switch the node off during the half second
    // that follows.
    PopupManager::ShowPopup<PopupAlert>();
    Seconds(0.5);
    EXPECT_TRUE(Shown(alert));
    EXPECT_EQ(alert->m_Animator->currentState(), "PopupShow");
    // The panel must be back at full size, not left at a scale the interrupted hide had reached.
    EXPECT_EQ(alert->node()->Find("Panel")->localScale, (Vec2{1, 1}));
}

// One dim at a time: the topmost dialog's, over the dialogs below, so the screen is as dark
// under two dialogs as under one; the one below gets its dim back when the top one closes.
TEST_F(PopupManagerTest, OnlyTheTopmostDialogDims) {
    auto dims = [](Popup* p) {
        return p->node()->Find("Dim")->GetComponent<Platform::Image>()->enabled();
    };
    PopupManager::ShowPopup<PopupAlert>();
    EXPECT_TRUE(dims(alert));
    PopupManager::ShowPopup<PopupConfirm>();
    EXPECT_FALSE(dims(alert));
    EXPECT_TRUE(dims(confirm));
    PopupManager::HidePopup();
    EXPECT_TRUE(dims(alert));
    EXPECT_FALSE(dims(confirm)); // still fading out, over a dialog that dims
    PopupManager::HidePopup();
    EXPECT_TRUE(dims(alert)); // the last one fades out with its own dim
}

TEST_F(PopupManagerTest, APopupWithoutAnimatorGoesAtOnce) {
    // With no animator there is no clip to wait for, so the node must be off right after
    // HidePopup, without a frame in between.
    alert->m_Animator = nullptr;
    PopupManager::ShowPopup<PopupAlert>();
    PopupManager::HidePopup();
    EXPECT_FALSE(Shown(alert));
}

TEST_F(PopupManagerTest, AnUnregisteredClassShowsNothingAndLogsItsName) {
    // The open and close sounds play whatever follows: also for no popup and an empty stack.
    auto recorder = std::make_unique<Headless::AudioRecorder>();
    // The plain pointer is taken before the engine becomes the recorder's owner, since the
    // unique_ptr is empty afterwards.
    Headless::AudioRecorder* audio = recorder.get();
    engine->SetAudioDevice(std::move(recorder));
    App::SoundManager::Init();
    App::LXSoundManager::AssignClipID();
    std::vector<std::string> errors;
    // The handler writes to a local vector by reference, so it is removed again before that vector
    // goes out of scope.
    int id = Log::AddHandler([&](LogType type, const std::string& text, const std::string&) {
        if (type == LogType::Error) errors.push_back(text);
    });
    EXPECT_EQ(PopupManager::ShowPopup("PopupOption"), nullptr);
    Log::RemoveHandler(id);
    // The logged text is the bare class name with nothing around it.
    EXPECT_EQ(errors, Names{"PopupOption"});
    EXPECT_EQ(PopupManager::GetPopupCount(), 0);
    PopupManager::HidePopup(); // an empty stack: nothing to close
    Names heard;
    for (auto& played : audio->TakePlayed())
        heard.push_back(played.clip);
    // The failed ShowPopup plays guiro_1 and the HidePopup on the empty stack plays drum_2, in
    // that order.
    EXPECT_EQ(heard, (Names{"guiro_1", "drum_2"}));
}

TEST_F(PopupManagerTest, ButtonActionsRunOnceAndOnlyCloseWhenTheyAskTo) {
    int right = 0, ok = 0;
    PopupManager::ShowPopup<PopupConfirm>();
    confirm->event_right = [&] { ++right; };
    // The first press uses up the action, so the second finds none. OnRight does not close the
    // popup by itself, which is why it is still on the stack.
    confirm->OnRight();
    confirm->OnRight();
    EXPECT_EQ(right, 1);
    EXPECT_TRUE(Shown(confirm));
    EXPECT_EQ(PopupManager::PopupStack(), Names{"PopupConfirm"});

    // OK closes the alert before its action, which may open the alert again with a new one.
    PopupManager::ShowPopup<PopupAlert>();
    alert->event_ok = [&] {
        ++ok;
        EXPECT_EQ(PopupManager::PopupStack(), Names{"PopupConfirm"});
        // The first press adds 1 and sets this new action, and the second press adds 10, giving
        // 11. The old action must be let go before it runs. Clearing it afterwards would wipe the
        // new one and leave ok at 1.
        PopupManager::ShowPopup<PopupAlert>()->event_ok = [&] { ok += 10; };
    };
    alert->OnOk();
    alert->OnOk();
    EXPECT_EQ(ok, 11);
    EXPECT_EQ(PopupManager::PopupStack(), Names{"PopupConfirm"});
    alert->OnOk(); // closes the topmost popup, as every close does, and runs nothing
    EXPECT_EQ(ok, 11);

    int closed = 0;
    PopupManager::ShowPopup<PopupAlert>()->event_close = [&] { ++closed; };
    alert->OnClose();
    // Opened again without setting an action. The count stays at 1 only if the first close has
    // used up event_close.
    PopupManager::ShowPopup<PopupAlert>();
    alert->OnClose();
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupManagerTest, BackKeyClosesTheTopmostPopupThenOffersToQuit) {
    auto* app = Engine::Root()->CreateChild("App")->AddComponent<App::AppCommon>();
    auto back = [&] {
        engine->KeyDown(Key::Back);
        Frames(1);
    };
    PopupManager::ShowPopup<PopupAlert>();
    PopupManager::ShowPopup<PopupConfirm>();
    back();
    EXPECT_EQ(PopupManager::PopupStack(), Names{"PopupAlert"});
    back();
    EXPECT_EQ(PopupManager::PopupStack(), Names{});

    back();
    ASSERT_EQ(PopupManager::PopupStack(), Names{"PopupConfirm"});
    EXPECT_EQ(confirm->m_Title->text(), ExtensionMethod::Locale("QUIT_TITLE"));
    EXPECT_EQ(confirm->m_Label_BtnRight->text(), ExtensionMethod::Locale("QUIT_QUIT"));
    EXPECT_EQ(confirm->m_Label_BtnLeft->text(), ExtensionMethod::Locale("QUIT_CANCEL"));
    confirm->OnLeft();
    EXPECT_EQ(PopupManager::GetPopupCount(), 0);

    app->ShowQuitPopup();
    confirm->OnRight();
    Seconds(0.45);
    EXPECT_FALSE(Application::IsQuitting());
    EXPECT_TRUE(Shown(confirm));
    Seconds(0.1);
    EXPECT_TRUE(Application::IsQuitting());
}

using PopupManagerAbsent = EngineFixture;

// Runs on the bare engine fixture with no manager in the tree. The static calls must then answer
// with zero or null, and HidePopup passes simply by returning.
TEST_F(PopupManagerAbsent, CountsNoPopupsAndShowsNone) {
    EXPECT_EQ(PopupManager::GetPopupCount(), 0);
    EXPECT_EQ(PopupManager::GetCurrentPopup(), nullptr);
    EXPECT_EQ(PopupManager::ShowPopup<PopupAlert>(), nullptr);
    PopupManager::HidePopup();
}
