#pragma once
// The data folder's copy in the browser's persistent storage (IndexedDB). The page loads the
// copy into the folder before the game starts; every file the game commits starts a copy back,
// which IndexedDB writes as one transaction: a tab closed mid-copy keeps the copy before it, so
// the player record there is always a whole one. A refused or full storage is one error line
// per run, and the game plays on with what it holds in memory.

#include <string>

namespace Platform::Web {

class BrowserStorage {
public:
    // Starts copying on every committed file of the data folder.
    static void Watch(const std::string& dataFolder);
};

} // namespace Platform::Web
