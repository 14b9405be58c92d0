#pragma once
// Keeps every engine log line with its type for `print log`, and echoes errors and exceptions
// to the error stream at once, one line each, so that a failing scenario shows why.

#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace Platform::Headless {

struct LoggedLine {
    LogType type;
    std::string text;
};

class LogRecorder {
public:
    explicit LogRecorder(std::ostream& echo); // starts listening to the engine log
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // The lines logged since the last call.
    std::vector<LoggedLine> Take();

private:
    void Record(LogType type, const std::string& text);

    std::ostream& echo_;
    std::mutex mutex_; // lines may come from worker threads
    std::vector<LoggedLine> lines_;
    int handler_ = 0;
};

} // namespace Platform::Headless
