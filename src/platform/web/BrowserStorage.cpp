#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include "platform/Log.h"
#include "platform/core/FileCommits.h"
#include "platform/web/BrowserBridge.h"

namespace Platform::Web {

namespace {
struct State {
    std::string folder;
    bool reported = false;
};
State& Storage() {
    static State state;
    return state;
}
} // namespace

void BrowserStorage::Watch(const std::string& dataFolder) {
    Storage().folder = dataFolder + "/";
    Core::SetFileCommitObserver([](const Core::FileCommit& commit) {
        const std::string& folder = Storage().folder;
        if (commit.path.rfind(folder, 0) != 0) return;
        std::string name = commit.path.substr(folder.size());
        switch (commit.change) {
        case Core::FileChange::Written:
            findlet_browser_file_written(name.c_str(), commit.bytes.data(), commit.bytes.size());
            break;
        case Core::FileChange::Appended:
            findlet_browser_file_appended(name.c_str());
            break;
        case Core::FileChange::Removed:
            findlet_browser_file_removed(name.c_str());
            break;
        }
    });
    findlet_browser_watch_storage();
}

} // namespace Platform::Web

extern "C" EMSCRIPTEN_KEEPALIVE void findlet_storage_synced(const char* error) {
    auto& state = Platform::Web::Storage();
    if (!error) return;
    // Once per run: a full storage fails every save after it alike.
    if (state.reported) return;
    state.reported = true;
    Platform::Log::Error(std::string("The browser's storage refused the saved game (") + error +
                         "): play goes on, but what changes now is lost when the page closes");
}

extern "C" EMSCRIPTEN_KEEPALIVE void findlet_storage_problem(const char* text) {
    Platform::Log::Error(text);
}
