/*
 * Listens to the engine log through a handler held for the object's lifetime, collecting lines
 * under a mutex until Take hands them over.
 */
#include "platform/headless/LogRecorder.h"

#include <algorithm>

namespace Platform::Headless {

LogRecorder::LogRecorder(std::ostream& echo) : echo_(echo) {
    handler_ = Log::AddHandler(
        [this](LogType type, const std::string& text, const std::string&) { Record(type, text); });
}

LogRecorder::~LogRecorder() {
    Log::RemoveHandler(handler_);
}

void LogRecorder::Record(LogType type, const std::string& text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({type, text});
    if (type == LogType::Error || type == LogType::Exception) {
        // Flattened in a copy, so the stored text keeps its line breaks.
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        echo_ << LogTypeName(type) << ": " << line << std::endl;
    }
}

std::vector<LoggedLine> LogRecorder::Take() {
    std::lock_guard lock(mutex_);
    // Leaves an empty list behind within the same lock, so no line is lost.
    return std::exchange(lines_, {});
}

} // namespace Platform::Headless
