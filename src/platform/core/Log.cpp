#include "platform/Log.h"

#include "platform/core/StackTrace.h"

#include <mutex>
#include <vector>

namespace Platform {

namespace {
struct Registry {
    std::recursive_mutex mutex;
    std::vector<std::pair<int, Log::Handler>> handlers;
    int nextId = 1;
};
Registry& registry() {
    static Registry r;
    return r;
}

void Emit(LogType type, std::string_view text, std::string_view stack) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::string t(text), s(stack);
    // A copy, so that a handler may remove itself while it runs.
    auto handlers = r.handlers;
    for (auto& [id, handler] : handlers)
        handler(type, t, s);
}
} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Log:
        return "log";
    case LogType::Warning:
        return "warning";
    case LogType::Error:
        return "error";
    case LogType::Exception:
        return "exception";
    }
    return "log";
}

void Log::Info(std::string_view text) {
    Emit(LogType::Log, text, {});
}
void Log::Warning(std::string_view text) {
    Emit(LogType::Warning, text, {});
}
// Errors carry the stack of the code that logged them (this file's frames left out), so that
// a report can tell one fault from another.
void Log::Error(std::string_view text) {
    Emit(LogType::Error, text, Core::CaptureStack(1));
}
void Log::Exception(std::string_view text, std::string_view stack) {
    if (!stack.empty()) {
        Emit(LogType::Exception, text, stack);
        return;
    }
    Emit(LogType::Exception, text, Core::CaptureStack(1));
}

int Log::AddHandler(Handler handler) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.handlers.emplace_back(r.nextId, std::move(handler));
    return r.nextId++;
}

void Log::RemoveHandler(int id) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.handlers, [id](auto& h) { return h.first == id; });
}

} // namespace Platform
