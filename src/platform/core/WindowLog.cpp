#include "platform/core/WindowLog.h"

#include <string>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace Platform::Core {

int WindowLog::Install(std::ostream& console) {
    return Log::AddHandler([&console](LogType type, const std::string& text, const std::string&) {
        std::string line = std::string(LogTypeName(type)) + ": " + text + "\n";
        if (type != LogType::Log) console << "findlet: " << line << std::flush;
        // A failed write is not logged: its error would come back here.
        if (!FileSystem::DataFolder().empty())
            FileSystem::AppendToLog(FileSystem::DataPath(kFileName), line, kLimit);
    });
}

} // namespace Platform::Core
