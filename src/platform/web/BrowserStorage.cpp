#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/core/FileCommits.h"
#include "platform/core/FileJournal.h"
#include "platform/web/BrowserBridge.h"

namespace Platform::Web {

namespace {
// A longer file is not journalled and relies on IndexedDB's copy alone, so the journal never
// takes localStorage's few megabytes; the player record is about 17 KB.
constexpr size_t kMaxJournalledBytes = size_t(1) << 20;

struct State {
    std::string folder;
    bool copyRefused = false, journalRefused = false;
};
State& Storage() {
    static State state;
    return state;
}

// What the page hands over, freed once read.
struct Freed {
    void operator()(char* p) const { std::free(p); }
};
using PageBytes = std::unique_ptr<char, Freed>;

void Journal(const std::string& name, const std::string& entry) {
    if (findlet_browser_journal_store(name.c_str(), entry.data(), entry.size())) return;
    if (std::exchange(Storage().journalRefused, true)) return;
    Log::Error("The browser refused the saved game's journal: a save is kept once its copy in "
               "IndexedDB lands, a moment later");
}

void Observe(const Core::FileCommit& commit) {
    const std::string& folder = Storage().folder;
    if (commit.path.rfind(folder, 0) != 0) return;
    std::string name = commit.path.substr(folder.size());
    switch (commit.change) {
    case Core::FileChange::Written:
        if (commit.bytes.size() <= kMaxJournalledBytes) {
            Journal(name, Core::JournalFileEntry(commit.bytes));
        } else {
            // An older entry would bring back an older file than IndexedDB's.
            findlet_browser_journal_drop(name.c_str());
        }
        break;
    case Core::FileChange::Appended:
        // The entry no longer says what the file holds: the copy carries it.
        findlet_browser_journal_drop(name.c_str());
        break;
    case Core::FileChange::Removed:
        Journal(name, Core::JournalRemovalEntry());
        break;
    }
    findlet_browser_copy_storage();
}

// Writes one entry over the folder; false, with why, when it cannot be read or written.
bool Replay(const std::string& name, const std::optional<std::string>& value, std::string& why) {
    if (!value) {
        why = "it holds a character that is not a byte";
        return false;
    }
    auto entry = Core::ReadJournalEntry(name, *value, why);
    if (!entry) return false;
    std::string path = Storage().folder + name;
    if (entry->removed) {
        FileSystem::Remove(path);
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (FileSystem::WriteFileAtomic(path, entry->bytes)) return true;
    why = "it could not be written back";
    return false;
}
} // namespace

void BrowserStorage::Open(const std::string& dataFolder) {
    Storage().folder = dataFolder + "/";
    int count = findlet_browser_journal_count();
    if (count < 0) Log::Error("The saved game's journal cannot be read: the stored copy stands");
    for (int i = 0; i < count; ++i) {
        PageBytes name(findlet_browser_journal_name(i));
        size_t length = 0;
        PageBytes bytes(findlet_browser_journal_value(i, &length));
        std::optional<std::string> value;
        if (bytes) value.emplace(bytes.get(), length);
        std::string why;
        if (Replay(name.get(), value, why)) continue;
        Log::Error(std::string("The journal entry for \"") + name.get() +
                   "\" of the saved game is unreadable (" + why + ") and was skipped");
        findlet_browser_journal_drop(name.get());
    }
    // What was written back reaches IndexedDB too, and its entries go once it has.
    if (count > 0) findlet_browser_copy_storage();
    Core::SetFileCommitObserver(Observe);
}

} // namespace Platform::Web

extern "C" EMSCRIPTEN_KEEPALIVE void findlet_storage_synced(const char* error) {
    if (!error) return;
    // Once per run: a full storage fails every save after it alike.
    if (std::exchange(Platform::Web::Storage().copyRefused, true)) return;
    Platform::Log::Error(std::string("The browser's storage refused the saved game (") + error +
                         "): play goes on, but what changes now is lost when the page closes");
}
