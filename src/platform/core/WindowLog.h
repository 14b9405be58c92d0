#pragma once
// The window's log: warnings and errors to standard error, for whoever runs the game from a
// terminal, and every line to a bounded file in the data folder that a player can hand over.

#include <cstddef>
#include <ostream>

namespace Platform::Core {

class WindowLog {
public:
    static constexpr const char* kFileName = "findlet.log";
    // Past this the file becomes findlet.old.log and a new one starts.
    static constexpr size_t kLimit = 512 * 1024;

    // Starts listening to the engine log; the id is for Log::RemoveHandler. Lines logged before
    // the data folder is open reach the console only.
    static int Install(std::ostream& console);
};

} // namespace Platform::Core
