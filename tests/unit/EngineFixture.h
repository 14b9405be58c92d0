#pragma once
// A fresh engine for one test: a temporary data folder, the built resources, a wall clock the
// test sets, and frames of 1/60 s.

#include <filesystem>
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
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        Platform::Core::EngineCore::Destroy();
        std::filesystem::remove_all(dataDir);
    }

    // Re-creates the engine on the same data folder, as a restart of the app would.
    void StartEngine() {
        if (dataDir.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "findlet-test-XXXXXX").string();
            dataDir = mkdtemp(pattern.data());
        }
        Platform::Core::EngineConfig config;
        config.resourcesDir = FINDLET_TEST_RESOURCES_DIR;
        config.dataDir = dataDir;
        config.headless = true;
        engine = &Platform::Core::EngineCore::Create(config);
        auto c = std::make_unique<SettableClock>();
        clock = c.get();
        engine->SetWallClock(std::move(c));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

    std::string dataDir;
    Platform::Core::EngineCore* engine = nullptr;
    SettableClock* clock = nullptr;
};
