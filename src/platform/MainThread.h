#pragma once
// The queue through which worker threads hand work to the main thread; the frame loop drains it
// once per frame before components update. Post is safe from any thread.

#include <functional>

namespace Platform {

class MainThread {
public:
    static void Post(std::function<void()> work);
    static size_t Pending();
};

} // namespace Platform
