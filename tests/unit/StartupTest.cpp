// Start-up of the first scene on complete and on broken static tables: a failed table load
// stops before the record is read, with an error line and an alert.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestEngine.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "data/ServerStatic.h"
#include "meta/UIController.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/EngineClasses.h"
#include "player/LXUser.h"
#include "shell/Findlet.h"
#include "shell/GameClasses.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

struct StartCase {
    const char* name;
    const char* versions; // the version file's text; null: no version file
    bool starts;
};

class StartupTest : public DataTest, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        DataTest::SetUp();
        RegisterEngineClasses();
        RegisterGameClasses();
        // The built resources, but for the version file of the static tables.
        UseOwnResources();
        const fs::path built = FINDLET_TEST_RESOURCES_DIR;
        const fs::path own = ownResources;
        for (auto& entry : fs::recursive_directory_iterator(built)) {
            fs::path rel = fs::relative(entry.path(), built);
            if (entry.is_directory())
                fs::create_directories(own / rel);
            else if (rel != fs::path("text/statics/versions.json"))
                fs::create_symlink(entry.path(), own / rel);
        }
        if (GetParam().versions) WriteResource("text/statics/versions.json", GetParam().versions);
    }
};

TEST_P(StartupTest, StartsOnlyOnLoadedTables) {
    std::vector<SceneError> sceneErrors;
    ASSERT_NE(Scene::Load("scenes/Game", sceneErrors), nullptr);
    Frames(3);
    auto* app = dynamic_cast<Findlet*>(App::AppCommon::instance);
    ASSERT_NE(app, nullptr);
    auto* mainScreen = MetaGame::UIController::singleton;
    ASSERT_NE(mainScreen, nullptr);
    ASSERT_NE(mainScreen->m_Title, nullptr);
    auto* alert = dynamic_cast<MetaGame::PopupAlert*>(
        MetaGame::PopupManager::GetPopup<MetaGame::PopupAlert>());
    ASSERT_NE(alert, nullptr);

    EXPECT_EQ(ServerStatic::initialized, GetParam().starts);
    EXPECT_EQ(mainScreen->m_Title->activeInHierarchy(), GetParam().starts);
    EXPECT_EQ(LXUser::IsInitialize(), GetParam().starts); // no record is read on no tables
    EXPECT_EQ(alert->node()->activeInHierarchy(), !GetParam().starts);
    EXPECT_EQ(LogsWith("error: [Findlet] The game data did not load: start-up stops").size(),
              GetParam().starts ? 0u : 1u);
    if (GetParam().starts) return;

    // Plain words, since the locale table is among what did not load; OK or back ends the app.
    EXPECT_EQ(alert->m_Contents->text().find("_"), std::string::npos);
    EXPECT_NE(alert->m_Contents->text().find("cannot be read"), std::string::npos);
    EXPECT_EQ(alert->m_Label_BtnOK->text(), "OK");
    alert->OnClose(); // the back key
    Frames(1);
    EXPECT_TRUE(Application::IsQuitting());
}

INSTANTIATE_TEST_SUITE_P(
    VersionFiles, StartupTest,
    ::testing::Values(StartCase{"Complete",
                                R"({"systems": 1, "locale": 1, "game_systems": 1, "missions": 1,
                                    "daily_bonus": 1, "message_reward": 1})",
                                true},
                      StartCase{"Missing", nullptr, false},
                      StartCase{"Damaged", "{\"systems\": 1,", false},
                      StartCase{"NotAnObject", "[1, 2]", false}),
    NameOfCase<StartCase>);

} // namespace
