// The preference store, atomic file writes, resources and the device identifier.
#include <fstream>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"

using namespace Platform;

namespace {
class PersistenceTest : public EngineFixture {
protected:
    void Restart() {
        Core::EngineCore::Destroy();
        StartEngine();
    }
    void WriteData(const std::string& name, const std::string& text) {
        std::ofstream(dataDir + "/" + name, std::ios::binary) << text;
    }
};
} // namespace

TEST_F(PersistenceTest, PreferencesKeepTheirTypesAcrossARestart) {
    PlayerPrefs::SetInt("IsMuteBGM", 1);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("AppCommon.Name", "Kim");
    PlayerPrefs::Save();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("IsMuteBGM"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("AppCommon.Name"), "Kim");
    EXPECT_EQ(PlayerPrefs::GetInt("AppCommon.Name", 7), 7) << "a text is not an int";
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

// The store's file is JSON, which cannot hold malformed UTF-8: such a text used to make every
// later save throw, the one at quit included.
TEST_F(PersistenceTest, ATextWithMalformedBytesIsKeptReplacedAndStillSaves) {
    PlayerPrefs::SetString("name", "Kim\xff\xc3");
    PlayerPrefs::SetString("valid", "caf\xc3\xa9");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Kim\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(PlayerPrefs::GetString("valid"), "caf\xc3\xa9");
    EXPECT_NO_THROW(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Kim\xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(PersistenceTest, ADamagedPreferenceFileGivesDefaultsAndIsRewritten) {
    Core::EngineCore::Destroy();
    WriteData("prefs.json", "{\"IsMuteBGM\": 1, trailing garbage");
    std::vector<std::string> errors;
    int h = Log::AddHandler([&](LogType t, const std::string& text, const std::string&) {
        if (t == LogType::Error) errors.push_back(text);
    });
    StartEngine();
    Log::RemoveHandler(h);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("IsMuteBGM"), 0);
    PlayerPrefs::Save();
    auto text = FileSystem::ReadFile(dataDir + "/prefs.json");
    ASSERT_TRUE(text);
    EXPECT_FALSE(nlohmann::json::parse(*text, nullptr, false).is_discarded());
}

TEST_F(PersistenceTest, SaveWritesOnlyAfterAChange) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    std::filesystem::remove(dataDir + "/prefs.json");
    PlayerPrefs::SetInt("a", 1); // same value: nothing changed
    PlayerPrefs::Save();
    EXPECT_FALSE(FileSystem::Exists(dataDir + "/prefs.json"));
}

TEST_F(PersistenceTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    std::string path = dataDir + "/record";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "first version, longer"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "second"));
    EXPECT_EQ(FileSystem::ReadFile(path), "second");
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        files += e.path().filename().string().rfind("record", 0) == 0;
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dataDir + "/no/such/folder/file", "x"));
}

TEST_F(PersistenceTest, ResourcesResolveWithoutTheirEnding) {
    EXPECT_TRUE(Resources::Exists("text/statics/versions"));
    auto text = Resources::LoadText("text/statics/versions");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("locale"), std::string::npos);
    EXPECT_FALSE(Resources::LoadText("text/statics/no_such_table"));
    EXPECT_FALSE(Resources::FindFile(""));
}

TEST_F(PersistenceTest, DeviceIdentifierIsKeptAcrossRestarts) {
    std::string first = Device::UniqueIdentifier();
    EXPECT_EQ(first.size(), 36u);
    Restart();
    EXPECT_EQ(Device::UniqueIdentifier(), first);
    Core::EngineCore::Destroy();
    WriteData("device_id", "not a uuid");
    StartEngine();
    EXPECT_NE(Device::UniqueIdentifier(), "not a uuid");
}
