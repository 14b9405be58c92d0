// Every scene of the game loads on its own: each component type and property exists and every
// bind and button handler resolves. Loaded under a detached node, so no game code runs.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Scene.h"
#include "shell/GameClasses.h"

using namespace Platform;

namespace {

std::vector<std::string> SceneResources() {
    std::filesystem::path scenes = std::filesystem::path(FINDLET_TEST_RESOURCES_DIR) / "scenes";
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(scenes, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(it->path(), scenes).replace_extension();
        found.push_back("scenes/" + rel.generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class AllScenesTest : public EngineFixture {};

TEST_F(AllScenesTest, EverySceneLoadsWithEveryBindingResolved) {
    RegisterGameClasses();
    auto scenes = SceneResources();
    ASSERT_FALSE(scenes.empty()) << "no scenes under " << FINDLET_TEST_RESOURCES_DIR;
    for (const auto& scene : scenes) {
        Node holder("Holder");
        std::vector<SceneError> errors;
        Node* root = Scene::Load(scene, errors, &holder);
        for (auto& e : errors)
            ADD_FAILURE() << e.ToString();
        EXPECT_TRUE(root || !errors.empty()) << scene;
    }
}

} // namespace
