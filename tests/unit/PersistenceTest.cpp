// The preference store, atomic file writes, the data folder, resources and the device identifier.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "EngineFixture.h"
#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/core/FileCommits.h"
#include "platform/core/FileJournal.h"
#include "platform/core/WindowLog.h"

using namespace Platform;

namespace {
// Works on real files in the test's data folder and, where a value must survive, ends the engine
// and starts it again so that the value can only come from disk. Tests that plant a file for the
// start to find end the engine first, write the file and then start. Where the number of errors
// matters, a log handler collects them around the step under test. The file functions are also
// called directly, on links, pipes and folders as well as plain files.
class PersistenceTest : public EngineFixture {
protected:
    // Destroy comes first because the engine flushes its preferences when it ends; the new engine
    // then reads the same folder.
    void Restart() {
        Core::EngineCore::Destroy();
        StartEngine();
    }
    // Writes directly, without the atomic writer, so a test can plant any bytes, broken ones
    // included. The stream is a temporary, so the file is closed before the call returns.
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
    // A stored value of another type gives the caller's default, 7, just as a missing key would;
    // it is neither converted nor an error.
    EXPECT_EQ(PlayerPrefs::GetInt("AppCommon.Name", 7), 7) << "a text is not an int";
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

// The store is read as it streams past: nested values and other kinds are dropped, a key given
// twice keeps its last value in its first place, and the file keeps the keys' order.
TEST_F(PersistenceTest, AStoreFileReadsInOrderWithItsLastValues) {
    Core::EngineCore::Destroy();
    WriteData("prefs.json", R"({"b": 1, "nested": {"x": 1}, "a": "text", "list": [1, 2],
                                "flag": true, "b": 2, "gone": 5, "c": 0.5})");
    StartEngine();
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetInt("d", 4);
    EXPECT_EQ(PlayerPrefs::Snapshot().dump(), R"({"b":2,"a":"text","c":0.5,"d":4})");
    PlayerPrefs::Save();
    Restart();
    EXPECT_EQ(PlayerPrefs::Snapshot().dump(), R"({"b":2,"a":"text","c":0.5,"d":4})");
    PlayerPrefs::SetInt("gone", 6); // a key erased and set again comes last
    EXPECT_EQ(PlayerPrefs::Snapshot().dump(), R"({"b":2,"a":"text","c":0.5,"d":4,"gone":6})");
}

// The store's file is JSON, which cannot hold malformed UTF-8: such a text used to make every
// later save throw, the one at quit included.
TEST_F(PersistenceTest, ATextWithMalformedBytesIsKeptReplacedAndStillSaves) {
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that the text then cuts
    // off. Each becomes one replacement character, ef bf bd, hence two of them below. In the
    // second text c3 is followed by a9, a whole character, and stays. The first reads come before
    // Save, so the replacement is made when the value is set.
    PlayerPrefs::SetString("name", "Kim\xff\xc3");
    PlayerPrefs::SetString("valid", "caf\xc3\xa9");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Kim\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(PlayerPrefs::GetString("valid"), "caf\xc3\xa9");
    EXPECT_NO_THROW(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Kim\xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(PersistenceTest, ADamagedPreferenceFileGivesDefaultsAndIsRewritten) {
    // The running engine has to end before the damaged file is planted, since its last flush could
    // write over it.
    Core::EngineCore::Destroy();
    WriteData("prefs.json", "{\"IsMuteBGM\": 1, trailing garbage");
    std::vector<std::string> errors;
    // The handler is added before the start because the file is read during it. It holds a
    // reference to the local vector, so it must be removed before the test ends.
    int h = Log::AddHandler([&](LogType t, const std::string& text, const std::string&) {
        if (t == LogType::Error) errors.push_back(text);
    });
    StartEngine();
    Log::RemoveHandler(h);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("kept in " + dataDir + "/prefs.json.damaged"), std::string::npos)
        << errors[0];
    EXPECT_EQ(FileSystem::ReadFile(dataDir + "/prefs.json.damaged"),
              "{\"IsMuteBGM\": 1, trailing garbage");
    EXPECT_EQ(PlayerPrefs::GetInt("IsMuteBGM"), 0);
    PlayerPrefs::SetInt("volume", 3); // a save rewrites the file, not the backup
    PlayerPrefs::Save();
    auto text = FileSystem::ReadFile(dataDir + "/prefs.json");
    ASSERT_TRUE(text);
    // With exceptions switched off, parse returns a discarded value for bad JSON, so a broken file
    // fails this check instead of throwing.
    EXPECT_FALSE(nlohmann::json::parse(*text, nullptr, false).is_discarded());
    EXPECT_EQ(FileSystem::ReadFile(dataDir + "/prefs.json.damaged"),
              "{\"IsMuteBGM\": 1, trailing garbage");
}

// Settings that cannot be read may be sound: defaults for this run, and the file stays as it is.
TEST_F(PersistenceTest, UnreadablePreferencesAreNeverWrittenOver) {
    std::string path = dataDir + "/prefs.json";
    PlayerPrefs::SetInt("IsMuteBGM", 1);
    PlayerPrefs::Save();
    auto stored = FileSystem::ReadFile(path);
    std::vector<std::string> errors;
    int h = Log::AddHandler([&](LogType t, const std::string& text, const std::string&) {
        if (t == LogType::Error) errors.push_back(text);
    });
    // The failure is set only after the good bytes were read into stored, and is cleared after the
    // restart, so just that start meets it and the later reads see the real file.
    FileSystem::SimulateReadFailure(path, EACCES);
    Restart();
    FileSystem::SimulateReadFailure("", 0);
    EXPECT_EQ(PlayerPrefs::GetInt("IsMuteBGM"), 0);
    // After the failed read, neither this explicit save nor the flush at the next restart may
    // reach the file. The stored 1 read back at the end shows that both held off.
    PlayerPrefs::SetInt("IsMuteBGM", 0);
    PlayerPrefs::Save();
    Restart(); // the engine flushes once more when it ends
    Log::RemoveHandler(h);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 matches at the start only, so this checks how the message begins and
    // leaves the rest of it open.
    EXPECT_EQ(errors[0].rfind(
                  "Cannot read the preferences file " + path + ": " + std::strerror(EACCES), 0),
              0u)
        << errors[0];
    EXPECT_EQ(FileSystem::ReadFile(path), stored);
    EXPECT_EQ(PlayerPrefs::GetInt("IsMuteBGM"), 1);
    EXPECT_FALSE(FileSystem::Exists(path + ".damaged"));
}

TEST_F(PersistenceTest, StartRemovesOnlyTheWritersLeftoverTemporaryFiles) {
    Core::EngineCore::Destroy();
    const std::vector<std::string> leftovers = {"prefs.json.tmp4242",
                                                "dQBzAGUAcgBfAGQAYQB0AGEA.tmp7"};
    // Only a name, then .tmp, then digits up to the end counts as a leftover. These each miss one
    // part: no digits, nothing before .tmp, a letter or an ending after the digits, no dot, or
    // another ending altogether.
    const std::vector<std::string> others = {"notes.tmp",     "prefs.json.tmp", ".tmp12",
                                             "a.tmp12x",      "shot.tmp12.png", "tmp12",
                                             "prefs.json.bak"};
    for (const auto& name : leftovers)
        WriteData(name, "half a write");
    for (const auto& name : others)
        WriteData(name, "keep me");
    // Both names fit the leftover pattern, but a folder and a link are not regular files and must
    // stay.
    std::filesystem::create_directory(dataDir + "/folder.tmp9");
    std::filesystem::create_symlink(dataDir + "/notes.tmp", dataDir + "/link.tmp8");
    StartEngine();
    for (const auto& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(dataDir + "/" + name));
    for (const auto& name : others)
        EXPECT_EQ(FileSystem::ReadFile(dataDir + "/" + name), "keep me") << name;
    EXPECT_TRUE(std::filesystem::is_directory(dataDir + "/folder.tmp9"));
    EXPECT_TRUE(std::filesystem::is_symlink(dataDir + "/link.tmp8"));
}

TEST_F(PersistenceTest, SaveWritesOnlyAfterAChange) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    // The file is removed behind the store's back, so it can come back only if the second Save
    // writes.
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
    // Counts the names that begin with "record", so a temporary file left beside the target would
    // make it 2.
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        files += e.path().filename().string().rfind("record", 0) == 0;
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dataDir + "/no/such/folder/file", "x"));
}

// A rename over a link, a pipe or a folder would replace that entry itself (a device node once,
// when run as root), not write a file.
TEST_F(PersistenceTest, AtomicWriteRefusesAPathThatIsNotARegularFile) {
    std::string target = dataDir + "/target";
    WriteData("target", "untouched");
    std::filesystem::create_symlink(target, dataDir + "/link");
    // This link's target does not exist. A check that follows links would find nothing there and
    // take the path for a free one.
    std::filesystem::create_symlink(dataDir + "/nowhere", dataDir + "/dangling");
    std::filesystem::create_directory(dataDir + "/folder");
    ASSERT_EQ(mkfifo((dataDir + "/pipe").c_str(), 0600), 0);
    std::vector<std::string> errors;
    int h = Log::AddHandler([&](LogType t, const std::string& text, const std::string&) {
        if (t == LogType::Error) errors.push_back(text);
    });
    for (const char* name : {"link", "dangling", "folder", "pipe"}) {
        std::string path = dataDir + "/" + name;
        // Emptied for each name, so that every refusal must log exactly one error of its own,
        // naming the path.
        errors.clear();
        EXPECT_FALSE(FileSystem::WriteFileAtomic(path, "new")) << name;
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    }
    // A link planted under the temporary name is replaced, never written through.
    std::string temp = dataDir + "/record.tmp" + std::to_string(getpid());
    // The link must bear the very name the writer will use, the target's name with .tmp and the
    // process id, or it would not be in the way.
    std::filesystem::create_symlink(target, temp);
    EXPECT_TRUE(FileSystem::WriteFileAtomic(dataDir + "/record", "new"));
    Log::RemoveHandler(h);
    EXPECT_EQ(FileSystem::ReadFile(dataDir + "/record"), "new");
    EXPECT_EQ(FileSystem::ReadFile(target), "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink(dataDir + "/link"));
    EXPECT_TRUE(std::filesystem::is_fifo(dataDir + "/pipe"));
    // symlink_status looks at the entry itself and does not follow it, so a link left behind would
    // count as existing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
}

// The logs append through the same refusal: never through a link, into a pipe or a folder.
TEST_F(PersistenceTest, LogAppendRefusesAPathThatIsNotARegularFile) {
    std::string target = dataDir + "/target";
    WriteData("target", "untouched");
    std::filesystem::create_symlink(target, dataDir + "/link");
    std::filesystem::create_symlink(dataDir + "/nowhere", dataDir + "/dangling");
    std::filesystem::create_directory(dataDir + "/folder");
    // Opening a pipe to write normally waits for a reader, and there is none here, so an append
    // that simply opened the path would hang the test.
    ASSERT_EQ(mkfifo((dataDir + "/pipe").c_str(), 0600), 0);
    for (const char* name : {"link", "dangling", "folder", "pipe"})
        EXPECT_FALSE(FileSystem::AppendToLog(dataDir + "/" + name, "line\n", 1024)) << name;
    EXPECT_EQ(FileSystem::ReadFile(target), "untouched");
    // Opening a dangling link to create a file would make its target, so the missing target shows
    // that nothing was written through the link.
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/nowhere"));
    EXPECT_TRUE(FileSystem::AppendToLog(dataDir + "/log.txt", "one\n", 1024));
    EXPECT_TRUE(FileSystem::AppendToLog(dataDir + "/log.txt", "two\n", 1024));
    EXPECT_EQ(FileSystem::ReadFile(dataDir + "/log.txt"), "one\ntwo\n");
}

// The window tells a terminal what went wrong and keeps every line in the data folder, bounded.
TEST_F(PersistenceTest, TheWindowLogWritesFaultsToTheConsoleAndEveryLineToItsFile) {
    std::ostringstream console;
    int handler = Core::WindowLog::Install(console);
    Log::Info("Backend_Init");
    Log::Warning("a slow frame");
    Log::Error("a broken table");
    std::string bulk(Core::WindowLog::kLimit / 2, 'x');
    Log::Info(bulk);
    Log::Info(bulk); // past the limit: the file starts again, the earlier lines kept beside it
    Log::RemoveHandler(handler);
    EXPECT_EQ(console.str(), "findlet: warning: a slow frame\nfindlet: error: a broken table\n");
    EXPECT_EQ(FileSystem::ReadFile(dataDir + "/findlet.old.log"),
              "log: Backend_Init\nwarning: a slow frame\nerror: a broken table\nlog: " + bulk +
                  "\n");
    EXPECT_EQ(FileSystem::ReadFile(dataDir + "/findlet.log"), "log: " + bulk + "\n");
}

// On a nearly full disk the logs stop short of the space the player's record needs.
TEST_F(PersistenceTest, LogsLeaveTheLastSpaceOfTheFolderToTheRecord) {
    FileSystem::SimulateFreeSpace(int64_t(FileSystem::kLogReserve) + 8);
    EXPECT_TRUE(FileSystem::AppendToLog(dataDir + "/log.txt", "short\n", 1024));
    EXPECT_FALSE(FileSystem::AppendToLog(dataDir + "/log.txt", "a longer line\n", 1024));
    FileSystem::SimulateFreeSpace(-1);
    EXPECT_EQ(FileSystem::ReadFile(dataDir + "/log.txt"), "short\n");
}

// The browser copies the data folder to its storage when it hears of a change, and keeps a whole
// write's bytes at once: every write (with its bytes), append and removal that took effect is
// told with its kind, and nothing that failed.
TEST_F(PersistenceTest, CommittedFilesAreToldWithTheirKindAndFailedWritesAreNot) {
    using Change = Core::FileChange;
    std::vector<std::tuple<std::string, Change, std::string>> told;
    Core::SetFileCommitObserver([&](const Core::FileCommit& commit) {
        told.emplace_back(commit.path, commit.change, std::string(commit.bytes));
    });
    std::string record = dataDir + "/record", log = dataDir + "/log.txt";
    EXPECT_TRUE(FileSystem::WriteFileAtomic(record, "saved"));
    EXPECT_TRUE(FileSystem::AppendToLog(log, "line\n", 1024));
    EXPECT_TRUE(FileSystem::Remove(record));
    std::filesystem::create_directory(dataDir + "/folder");
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dataDir + "/folder", "refused"));
    EXPECT_FALSE(FileSystem::AppendToLog(dataDir + "/folder", "refused", 1024));
    EXPECT_FALSE(FileSystem::Remove(record));
    Core::SetFileCommitObserver({});
    using Told = std::tuple<std::string, Change, std::string>;
    EXPECT_EQ(told, (std::vector<Told>{{record, Change::Written, "saved"},
                                       {log, Change::Appended, ""},
                                       {record, Change::Removed, ""}}));
}

// The browser's journal keeps a whole write's bytes under the file's name and gives back, at the
// next start, exactly what it kept; an entry the game did not write, or one named for a place
// outside the data folder, is refused with a reason.
TEST(FileJournalTest, EntriesReadBackWhatWasKeptAndRefuseTheRest) {
    std::string binary("\0\xff\n{}", 5);
    for (const auto& bytes : {std::string(), std::string("saved"), binary}) {
        std::string why;
        auto entry = Core::ReadJournalEntry("logs/record", Core::JournalFileEntry(bytes), why);
        ASSERT_TRUE(entry) << why;
        EXPECT_FALSE(entry->removed);
        EXPECT_EQ(entry->bytes, bytes);
    }
    std::string why;
    auto removal = Core::ReadJournalEntry("prefs.json", Core::JournalRemovalEntry(), why);
    ASSERT_TRUE(removal) << why;
    EXPECT_TRUE(removal->removed);

    const std::pair<const char*, std::string_view> refused[] = {
        {"record", "v1 file 9999\nAAAA"}, // cut off
        {"record", "v1 file 2\nlonger"},
        {"record", "v1 file 05\nhello"}, // not as this game writes lengths
        {"record", "v1 file -1\n"},
        {"record", "v1 file 5"},
        {"record", "v0 12 bytes"},
        {"record", ""},
        {"../outside", "v1 file 1\nx"},
        {"/etc/passwd", "v1 file 1\nx"},
        {"a//b", "v1 removed"},
        {"./record", "v1 removed"},
        {"", "v1 removed"},
    };
    for (const auto& [name, value] : refused) {
        SCOPED_TRACE(std::string(name) + " = " + std::string(value));
        std::string reason;
        EXPECT_FALSE(Core::ReadJournalEntry(name, value, reason));
        EXPECT_FALSE(reason.empty());
    }
}

// The two results call for different handling: a missing file can simply mean a first start, while
// one that failed to read may hold good data and must not be replaced.
TEST_F(PersistenceTest, ReadTellsAMissingFileFromAnUnreadableOne) {
    using Status = FileSystem::ReadResult::Status;
    std::filesystem::create_directory(dataDir + "/folder");
    ASSERT_EQ(mkfifo((dataDir + "/pipe").c_str(), 0600), 0);
    WriteData("file", "bytes");
    EXPECT_EQ(FileSystem::Read(dataDir + "/missing").status, Status::Missing);
    EXPECT_EQ(FileSystem::Read(dataDir + "/folder").status, Status::Failed);
    EXPECT_EQ(FileSystem::Read(dataDir + "/pipe").status, Status::Failed); // and does not block
    auto file = FileSystem::Read(dataDir + "/file");
    EXPECT_EQ(file.status, Status::Ok);
    EXPECT_EQ(file.bytes, "bytes");
}

TEST_F(PersistenceTest, ResourcesResolveWithoutTheirEnding) {
    EXPECT_TRUE(Resources::Exists("text/statics/versions"));
    auto text = Resources::LoadText("text/statics/versions");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("locale"), std::string::npos);
    // An unknown name and an empty one give an empty result, which the caller has to test before
    // using it.
    EXPECT_FALSE(Resources::LoadText("text/statics/no_such_table"));
    EXPECT_FALSE(Resources::FindFile(""));
}

TEST_F(PersistenceTest, DeviceIdentifierIsKeptAcrossRestarts) {
    std::string first = Device::UniqueIdentifier();
    // A UUID as text has 36 characters: 32 hex digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);
    Restart();
    EXPECT_EQ(Device::UniqueIdentifier(), first);
    // The engine ends before the file is overwritten, so the next start must read the bad text
    // from disk. It has to reject it rather than hand it out as the identifier.
    Core::EngineCore::Destroy();
    WriteData("device_id", "not a uuid");
    StartEngine();
    EXPECT_NE(Device::UniqueIdentifier(), "not a uuid");
}
