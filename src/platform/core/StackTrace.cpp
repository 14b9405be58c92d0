/*
 * Walks the running thread's call stack with Boost.Stacktrace and formats it as numbered lines, up
 * to a fixed number of frames.
 */
#include "platform/core/StackTrace.h"

#include <boost/stacktrace.hpp>

namespace Platform::Core {

namespace {
constexpr size_t kMaxFrames = 48;
}

std::string CaptureStack(size_t skip) {
    // The extra one drops CaptureStack's own frame, so #0 is the first frame the caller wants.
    boost::stacktrace::stacktrace trace(skip + 1, kMaxFrames);
    std::string out;
    size_t index = 0;
    for (const auto& frame : trace) {
        std::string name = frame.name();
        if (name.empty()) name = "??";
        out += '#';
        out += std::to_string(index++);
        out += ' ';
        out += name;
        std::string file = frame.source_file();
        if (!file.empty()) {
            // The file's name is enough to find it, and keeps the build machine's folders out.
            size_t slash = file.find_last_of('/');
            out += " at ";
            // For example, "core/Node.cpp" becomes "Node.cpp"; a name without a slash is kept
            // whole.
            out += file.substr(slash == std::string::npos ? 0 : slash + 1);
            out += ':';
            out += std::to_string(frame.source_line());
        }
        out += '\n';
    }
    return out;
}

} // namespace Platform::Core
