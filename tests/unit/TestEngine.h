#pragma once
// The data layer's test engine: a fresh engine on a temporary data folder, with the built
// resources or a folder of the test's own tables, a settable wall clock, the log captured, and
// the game's process-wide data (tables, record, server store) reset around each test.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "EngineFixture.h"
#include "app/AppCommon.h"
#include "data/FLDatabase.h"
#include "data/ServerData.h"
#include "data/ServerStatic.h"
#include "platform/Log.h"
#include "platform/core/EngineCore.h"
#include "player/LXUser.h"

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        dataDir = MakeTempFolder();
        logHandler = Platform::Log::AddHandler(
            [this](Platform::LogType type, const std::string& text, const std::string&) {
                logs.push_back(std::string(Platform::LogTypeName(type)) + ": " + text);
            });
        StartEngine(FINDLET_TEST_RESOURCES_DIR);
        App::AppCommon::SetLanguage(App::AppCommon::ELanguage::En);
    }

    void TearDown() override {
        ResetGameState();
        Platform::Core::EngineCore::Destroy();
        Platform::Log::RemoveHandler(logHandler);
        std::filesystem::remove_all(dataDir);
        if (!resourceDir.empty()) std::filesystem::remove_all(resourceDir);
    }

    // (Re)creates the engine on the test's data folder, as a restart of the app would.
    void StartEngine(const std::string& resources) {
        Platform::Core::EngineConfig config;
        config.resourcesDir = resources;
        config.dataDir = dataDir;
        config.headless = true;
        engine = &Platform::Core::EngineCore::Create(config);
        auto c = std::make_unique<SettableClock>();
        clock = c.get();
        engine->SetWallClock(std::move(c));
    }

    // Restarts the engine on a resource folder holding just these files (path -> content,
    // e.g. "text/statics/versions.json").
    void UseResources(const std::map<std::string, std::string>& files) {
        if (resourceDir.empty()) resourceDir = MakeTempFolder();
        for (const auto& [path, content] : files) {
            auto file = std::filesystem::path(resourceDir) / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << content;
        }
        StartEngine(resourceDir);
    }

    // Reads the tables as the loader does in its one frame, without a scene.
    void LoadTables() {
        FLDatabase loader;
        ASSERT_TRUE(loader.LoadTables());
    }

    // The captured log lines ("error: !!!") that contain text.
    std::vector<std::string> LogsWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& line : logs)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

    std::string RecordPath() const { return dataDir + "/" + std::string(UserData::FILE_NAME); }

    static std::string MakeTempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "findlet-data-XXXXXX").string();
        return mkdtemp(pattern.data());
    }

    static void ResetGameState() {
        LXUser::Unload();
        LXUser::StageName.clear();
        ServerStatic::Clear();
        ServerData::singleton() = ServerData{};
    }

    std::string dataDir;
    std::string resourceDir;
    Platform::Core::EngineCore* engine = nullptr;
    SettableClock* clock = nullptr;
    std::vector<std::string> logs;
    int logHandler = 0;
};
