#pragma once
// An engine on a resource folder of the test's own files (scenes, clips), headless, with frames
// of 1/60 s and pointer helpers in reference units.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Scene.h"
#include "platform/core/EngineCore.h"

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "findlet-scene-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::filesystem::create_directories(folder + "/res");
        Platform::Core::EngineConfig config;
        config.resourcesDir = folder + "/res";
        config.dataDir = folder + "/data";
        config.headless = true;
        engine = &Platform::Core::EngineCore::Create(config);
    }

    void TearDown() override {
        Platform::Core::EngineCore::Destroy();
        std::filesystem::remove_all(folder);
    }

    // path inside the resource folder with its extension: "scenes/Main.json".
    void WriteResource(const std::string& path, const std::string& text) {
        auto file = std::filesystem::path(folder) / "res" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Loads under the engine root and fails the test on any error.
    Platform::Node* LoadScene(const std::string& name) {
        std::vector<Platform::SceneError> errors;
        Platform::Node* n = Platform::Scene::Load(name, errors);
        for (auto& e : errors)
            ADD_FAILURE() << e.ToString();
        engine->LayoutNow();
        return n;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0 / 60);
    }

    void Tap(Platform::Vec2 at) {
        engine->PointerDown(0, at);
        engine->PointerUp(0, at);
        Frames(1);
    }

    std::string folder;
    Platform::Core::EngineCore* engine = nullptr;
};
