#pragma once
// A fresh engine for one test: a temporary data folder, the built resources (or a resource
// folder of the test's own files), a wall clock the test sets, and frames of 1/60 s.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/core/EngineCore.h"

class SettableClock : public Platform::Core::WallClock {
public:
    Platform::DateTime now = Platform::DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
    Platform::DateTime Now() override { return now; }
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = MakeTempFolder();
        StartEngine();
    }
    void TearDown() override {
        Platform::Core::EngineCore::Destroy();
        std::filesystem::remove_all(dataDir);
        if (!ownResources.empty()) std::filesystem::remove_all(ownResources);
    }

    // (Re)creates the engine on the same data folder, as a restart of the app would.
    void StartEngine() {
        Platform::Core::EngineConfig config;
        config.resourcesDir = ownResources.empty() ? FINDLET_TEST_RESOURCES_DIR : ownResources;
        config.dataDir = dataDir;
        config.headless = true;
        config.screenPixels = screenPixels;
        engine = &Platform::Core::EngineCore::Create(config);
        auto c = std::make_unique<SettableClock>();
        clock = c.get();
        engine->SetWallClock(std::move(c));
    }

    // Switches to a resource folder of the test's own, empty at first, and restarts on it.
    void UseOwnResources() {
        if (!ownResources.empty()) return;
        ownResources = MakeTempFolder();
        StartEngine();
    }

    // A file in the test's own resource folder, path with its ending ("scenes/Main.json").
    // Resources are read when used, so the running engine sees it at once.
    void WriteResource(const std::string& path, const std::string& text) {
        UseOwnResources();
        auto file = std::filesystem::path(ownResources) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

    static std::string MakeTempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "findlet-test-XXXXXX").string();
        return mkdtemp(pattern.data());
    }

    std::string dataDir;
    std::string ownResources;
    Platform::Vec2 screenPixels{720, 1280};
    Platform::Core::EngineCore* engine = nullptr;
    SettableClock* clock = nullptr;
};
