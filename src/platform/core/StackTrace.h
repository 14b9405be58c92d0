#pragma once
// The call stack of the running thread as text, one frame a line ("#0 Function at file:line"),
// for the error lines of the engine log.

#include <cstddef>
#include <string>

namespace Platform::Core {

// skip leaves out that many innermost frames besides this function's own.
std::string CaptureStack(size_t skip);

} // namespace Platform::Core
