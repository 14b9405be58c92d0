#pragma once
// The whole first scene on the built resources, started with the tables and the player record
// loaded: the top HUD and the play loop's dialogs as the player meets them, with helpers to
// press their buttons through the real input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/AppCommon.h"
#include "app/PopupManager.h"
#include "platform/Ads.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/AdNetwork.h"
#include "platform/core/EngineClasses.h"
#include "platform/headless/DeviceRecorder.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/SdlTextMeasurer.h"
#include "player/LXUser.h"
#include "shell/GameClasses.h"

// A network whose videos load at once (unless held) and pay (unless told to close early).
class PayingVideo : public Platform::RewardBasedVideoAd {
public:
    void LoadAd(const Platform::AdRequest&, const std::string&) override {
        if (!holdLoads) FinishLoad();
    }
    void FinishLoad() {
        loaded = true;
        if (OnAdLoaded) OnAdLoaded();
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        loaded = false;
        if (OnAdOpening) OnAdOpening();
        if (OnAdRewarded && pays) OnAdRewarded({"coin", 1});
        if (OnAdClosed) OnAdClosed();
    }
    bool loaded = false;
    bool pays = true;
    bool holdLoads = false; // a load then waits for FinishLoad
};

class PayingNetwork : public Platform::Core::AdNetwork {
public:
    void InitializeMediation() override {}
    std::unique_ptr<Platform::BannerView> CreateBanner(const std::string&,
                                                       Platform::AdPosition) override {
        return nullptr;
    }
    std::unique_ptr<Platform::InterstitialAd> CreateInterstitial(const std::string&) override {
        return nullptr;
    }
    Platform::RewardBasedVideoAd* RewardBasedVideo() override { return &video; }
    PayingVideo video;
};

class MetaFixture : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Platform::RegisterEngineClasses();
        RegisterGameClasses();
        LXUser::Unload();
        if (realText) {
            fonts = Platform::Sdl::FontLibrary::ForResources();
            engine->SetTextMeasurer(std::make_unique<Platform::Sdl::SdlTextMeasurer>(fonts));
        }
        if (withVideos) {
            engine->SetDeviceServices(std::make_unique<Platform::Headless::DeviceRecorder>(
                Platform::DeviceLocale{}, true));
            Platform::Core::AdNetwork::Install(std::make_unique<PayingNetwork>());
        }
        std::vector<Platform::SceneError> errors;
        ASSERT_NE(Platform::Scene::Load("scenes/Game", errors), nullptr);
        Frames(3);
        ASSERT_TRUE(LXUser::IsInitialize());
        if (withVideos) App::AppCommon::instance->InitAdManager();
    }
    void TearDown() override {
        LXUser::Unload();
        DataTest::TearDown();
    }

    // The visible button wired to handler ("PopupStageClear.OnRight"); fails when none shows.
    Platform::Node* ButtonOf(const std::string& handler) {
        std::vector<Platform::Button*> buttons;
        Platform::Engine::Root()->GetComponentsInChildren(buttons, false);
        for (auto* b : buttons)
            if (b->onClickName == handler && b->node()->activeInHierarchy()) return b->node();
        ADD_FAILURE() << "no visible button for " << handler;
        return nullptr;
    }
    // Presses count times in one frame, as fast fingers do.
    void Press(const std::string& handler, int count = 1) {
        engine->LayoutNow();
        Platform::Node* node = ButtonOf(handler);
        if (!node) return;
        Platform::Vec2 at = node->ScreenCenter();
        for (int i = 0; i < count; ++i) {
            engine->PointerDown(0, at);
            engine->PointerUp(0, at);
        }
        Frames(1);
    }
    // Loads a rewarded video, as a screen that offers one asks for it.
    void LoadVideo() {
        App::AppCommon::instance->RequestRewardAd();
        Frames(2);
    }
    bool withVideos = false; // set before SetUp: an online device whose videos always pay
    bool realText = false;   // set before SetUp: texts measured with the game's fonts
    std::shared_ptr<Platform::Sdl::FontLibrary> fonts; // with realText
    static bool Shown(const Platform::Node* node) { return node && node->activeInHierarchy(); }
    static std::vector<std::string> Stack() { return MetaGame::PopupManager::PopupStack(); }
    // The topmost open popup's name; empty when none is open.
    static std::string Top() {
        auto stack = Stack();
        return stack.empty() ? std::string() : stack.back();
    }
};
