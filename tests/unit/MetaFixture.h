#pragma once
// The whole first scene on the built resources, started with the tables and the player record
// loaded: the top HUD and the play loop's dialogs as the player meets them, with helpers to
// press their buttons through the real input.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/AppCommon.h"
#include "app/PopupManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/EngineClasses.h"
#include "player/LXUser.h"
#include "shell/GameClasses.h"

class MetaFixture : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Platform::RegisterEngineClasses();
        RegisterGameClasses();
        LXUser::Unload();
        if (installNetwork) installNetwork();
        std::vector<Platform::SceneError> errors;
        ASSERT_NE(Platform::Scene::Load("scenes/Game", errors), nullptr);
        Frames(3);
        ASSERT_TRUE(LXUser::IsInitialize());
        if (installNetwork) App::AppCommon::instance->InitAdManager();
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
    std::function<void()> installNetwork; // set before SetUp to give the scene an ads network
    static bool Shown(const Platform::Node* node) { return node && node->activeInHierarchy(); }
    static std::vector<std::string> Stack() { return MetaGame::PopupManager::PopupStack(); }
};
