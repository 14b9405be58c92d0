#pragma once
// What carries a web request out: libcurl's worker thread on the desktop, the browser's fetch in
// the web build. Each build links exactly one. The completion may run on any thread; the
// request layer hands the answer to the main thread.

#include <functional>

#include "platform/WebRequest.h"

namespace Platform::Services {

using RequestCompletion = std::function<void(WebResponse)>;

void SubmitRequest(WebRequest request, RequestCompletion done);

} // namespace Platform::Services
