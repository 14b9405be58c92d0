#pragma once
// The data folder kept in the browser: a file written whole goes into the page's localStorage
// journal before its write returns (synchronous, and kept through a reload or a closed tab),
// and every change starts a copy of the folder to IndexedDB, after which the journal lets go of
// what the copy carried. The page loads IndexedDB's copy and replays the journal before the game
// starts. A refused journal or copy is one error line per run, and the game plays on.

#include <string>

namespace Platform::Web {

class BrowserStorage {
public:
    // Journals and copies every committed file of the data folder, and logs what the start's
    // replay of the journal found unreadable.
    static void Watch(const std::string& dataFolder);
};

} // namespace Platform::Web
