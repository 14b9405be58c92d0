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
    Core::SetFileCommitObserver([](const std::string& path) {
        if (path.rfind(Storage().folder, 0) == 0) findlet_browser_sync_storage();
    });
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
