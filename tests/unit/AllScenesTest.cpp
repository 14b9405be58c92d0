// Every scene of the game loads on its own: each component type and property exists and every
// bind and button handler resolves. Loaded under a detached node, so no game code runs. Every
// clip loads, and every picture and clip that a scene or clip names exists.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/core/AnimationClip.h"
#include "shell/GameClasses.h"

using namespace Platform;

namespace {

// Resource paths ("scenes/Game", "anim/begin") of the JSON files under one resource folder.
std::vector<std::string> JsonResources(const std::string& folder) {
    std::filesystem::path root = std::filesystem::path(FINDLET_TEST_RESOURCES_DIR) / folder;
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(it->path(), root).replace_extension();
        found.push_back(folder + "/" + rel.generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> SceneResources() {
    return JsonResources("scenes");
}

bool PictureExists(const std::string& path) {
    auto file = Resources::FindFile(path);
    return file && std::filesystem::path(*file).extension() == ".png";
}

// Walks a scene's JSON for the pictures (`sprite`, `m_Sprites`) and clips (Animator `states`,
// `defaultState`) it names, and collects every one that does not exist.
void CollectMissing(const Json& node, std::vector<std::string>& missing) {
    if (node.is_array()) {
        for (auto& item : node)
            CollectMissing(item, missing);
        return;
    }
    if (!node.is_object()) return;
    auto picture = [&](const Json& name) {
        if (!name.is_string() || !PictureExists(name.get<std::string>()))
            missing.push_back("picture " + name.dump());
    };
    if (node.value("type", "") == "Animator") {
        auto states = node.value("states", Json::object());
        for (auto& [state, clip] : states.items()) {
            if (!clip.is_string() || !AnimationClip::Load(clip.get<std::string>()))
                missing.push_back("clip " + clip.dump() + " of state " + state);
        }
        // A state without an entry plays the clip of its own name.
        std::string fallback = node.value("defaultState", "");
        if (!fallback.empty() && !states.contains(fallback) && !AnimationClip::Load(fallback))
            missing.push_back("clip of the default state " + fallback);
    }
    for (auto& [key, value] : node.items()) {
        if (key == "sprite" && value.is_string() && !value.get<std::string>().empty()) {
            picture(value);
        } else if (key == "m_Sprites" && value.is_array()) {
            for (auto& frame : value)
                picture(frame);
        } else {
            CollectMissing(value, missing);
        }
    }
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (auto& item : items)
        out += "\n  " + item;
    return out;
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

TEST_F(AllScenesTest, EveryPictureAndClipASceneNamesExists) {
    for (const auto& scene : SceneResources()) {
        auto text = Resources::LoadText(scene);
        ASSERT_TRUE(text) << scene;
        std::vector<std::string> missing;
        CollectMissing(Json::parse(*text, nullptr, false), missing);
        EXPECT_TRUE(missing.empty()) << scene << " names what does not exist:" << Joined(missing);
    }
}

TEST_F(AllScenesTest, EveryClipLoadsAndItsPicturesExist) {
    auto clips = JsonResources("anim");
    ASSERT_FALSE(clips.empty());
    for (const auto& name : clips) {
        auto clip = AnimationClip::Load(name);
        if (!clip) {
            ADD_FAILURE() << name << " does not load";
            continue;
        }
        std::vector<std::string> missing;
        for (auto& track : clip->tracks) {
            if (track.property != AnimationClip::Property::Sprite) continue;
            for (auto& key : track.keys) {
                const auto& picture = std::get<std::string>(key.value);
                if (!PictureExists(picture)) missing.push_back(picture);
            }
        }
        EXPECT_TRUE(missing.empty()) << name << " shows missing pictures:" << Joined(missing);
    }
}

} // namespace
