#pragma once
// The data folder kept in the browser. A file written whole goes into the page's localStorage
// journal before its write returns (synchronous, and kept through a reload or a closed tab),
// and every change starts a copy of the folder to IndexedDB, after which the journal lets go of
// what the copy carried. The page loads IndexedDB's copy before the game starts; Open writes
// the journal back over it. A refused journal or copy is one error line per run, and the game
// plays on.

#include <string>

namespace Platform::Web {

class BrowserStorage {
public:
    // Before anything reads the folder: writes the journal's entries over the stored copy
    // (skipping, and logging, those that cannot be read), then journals and copies every
    // committed file of the folder.
    static void Open(const std::string& dataFolder);
};

} // namespace Platform::Web
