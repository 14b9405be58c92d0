#pragma once
// The engine log: every module writes here, and handlers (the console, the error reporter, the
// headless recorder) receive each line with its type. Safe to call from any thread.

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogType { Log, Warning, Error, Exception };

const char* LogTypeName(LogType type); // "log", "warning", "error", "exception"

class Log {
public:
    using Handler = std::function<void(LogType, const std::string& text, const std::string& stack)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text, std::string_view stackTrace = {});

    static int AddHandler(Handler handler);
    static void RemoveHandler(int id);
};

} // namespace Platform
