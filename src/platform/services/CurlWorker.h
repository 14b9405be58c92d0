#pragma once
// The one thread that carries out web requests: it owns a libcurl multi handle, takes requests
// queued from any thread and hands each answer to its completion on the worker thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/WebRequest.h"

namespace Platform::Services {

class CurlWorker {
public:
    using Completion = std::function<void(WebResponse)>; // runs on the worker thread

    CurlWorker();
    ~CurlWorker(); // cancels what is still running; no completion runs after it returns
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    void Submit(WebRequest request, Completion done);

    // The worker every request of the process goes through, started on first use.
    static CurlWorker& Shared();

private:
    struct Job {
        WebRequest request;
        Completion done;
    };
    void Run();

    std::mutex mutex_;
    std::vector<Job> incoming_;
    bool stopping_ = false;
    void* multi_ = nullptr; // CURLM*, kept out of the header
    std::thread thread_;
};

} // namespace Platform::Services
