#pragma once
// The data layer's tests: the engine fixture with the log captured; the game's process-wide
// data (tables, record, server store) is reset by the engine itself around each test.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/AppCommon.h"
#include "data/FLDatabase.h"
#include "data/ServerData.h"
#include "data/ServerStatic.h"
#include "platform/Log.h"
#include "platform/core/EngineCore.h"
#include "player/LXUser.h"

class DataTest : public EngineFixture {
protected:
    void SetUp() override {
        logHandler = Platform::Log::AddHandler(
            [this](Platform::LogType type, const std::string& text, const std::string&) {
                logs.push_back(std::string(Platform::LogTypeName(type)) + ": " + text);
            });
        EngineFixture::SetUp();
        App::AppCommon::SetLanguage(App::AppCommon::ELanguage::En);
    }

    void TearDown() override {
        EngineFixture::TearDown();
        Platform::Log::RemoveHandler(logHandler);
    }

    // Restarts the engine on a resource folder holding just these files (path -> content,
    // e.g. "text/statics/versions.json").
    void UseResources(const std::map<std::string, std::string>& files) {
        for (const auto& [path, content] : files)
            WriteResource(path, content);
        StartEngine();
        // A new engine chooses its language afresh; these tests read English.
        App::AppCommon::SetLanguage(App::AppCommon::ELanguage::En);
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

    std::vector<std::string> logs;
    int logHandler = 0;
};
