// Call stacks for error reports in the browser: the JavaScript engine's own trace of the wasm
// frames, since the desktop's libbacktrace reads ELF files that a page does not have.

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "platform/core/StackTrace.h"

namespace Platform::Core {

namespace {
constexpr int kMaxBytes = 8192;
}

std::string CaptureStack(size_t skip) {
    std::vector<char> buffer(kMaxBytes);
    int length =
        emscripten_get_callstack(EM_LOG_NO_PATHS | EM_LOG_FUNC_PARAMS, buffer.data(), kMaxBytes);
    std::string trace(buffer.data(), length > 0 ? size_t(length - 1) : 0);
    // The first lines are this function and the ones that asked for it.
    for (size_t i = 0; i <= skip; ++i) {
        size_t line = trace.find('\n');
        trace.erase(0, line == std::string::npos ? trace.size() : line + 1);
    }
    return trace;
}

} // namespace Platform::Core
