/*
 * Runs HTTP requests on one background thread through libcurl's multi interface. Submit queues a
 * job under the mutex and wakes the thread; Run turns it into a Transfer with an easy handle,
 * drives all transfers together and passes each finished one to Finish. Completions are called on
 * that thread, so a slow one holds up every other transfer.
 */
#include "platform/services/CurlWorker.h"

#include <memory>
#include <string>

#include <curl/curl.h>

#include "platform/services/RequestTransport.h"

namespace Platform::Services {

namespace {

// The easy handle keeps raw pointers to this object, its body, header list and error buffer, so it
// must neither move nor die while the transfer runs.
struct Transfer {
    WebRequest request;
    CurlWorker::Completion done;
    WebResponse response;
    bool overCap = false;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() { curl_slist_free_all(headers); }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // With a cap of 16384 and 16000 bytes held, a chunk of 500 is refused whole. The flag lets
    // Finish tell this from other write errors.
    if (t->response.body.size() + bytes > t->request.maxResponseBytes) {
        t->overCap = true;
        return 0; // makes libcurl end the transfer with a write error
    }
    t->response.body.append(data, bytes);
    return bytes;
}

long Milliseconds(double seconds) {
    // Written so that NaN lands here too, along with zero and negatives. They become 1 ms because
    // libcurl reads 0 as its default or no limit. Otherwise 2.5 gives 2500, and the cap of a day
    // fits a 32-bit long.
    if (!(seconds > 0)) return 1;
    return seconds > 86400 ? 86400000L : long(seconds * 1000 + 0.5);
}

CURL* MakeEasy(Transfer& t) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    const WebRequest& r = t.request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(r.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is handed back as the answer, with its 3xx status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    // A declared length over the cap is refused before any byte arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxResponseBytes));
    if (r.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        // An empty POST or PUT still sends a body of length 0; only a DELETE without a body goes
        // out with none.
        if (r.method != "DELETE" || !r.body.empty()) {
            // libcurl does not copy these bytes. The explicit size lets the body contain zero
            // bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        }
    }
    for (auto& [name, value] : r.headers)
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    // libcurl would otherwise wait a second for "100 Continue" before a larger body.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    return easy;
}

void Finish(CURL* easy, CURLcode code) {
    Transfer* t = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    std::unique_ptr<Transfer> owned(t);
    // Tested first, since a body stopped by WriteBody arrives here as a plain write error.
    if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        t->response.error = "the answer is over the cap of " +
                            std::to_string(t->request.maxResponseBytes) + " bytes";
    } else if (code != CURLE_OK) {
        t->response.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
    } else {
        // An HTTP failure such as 404 counts as a completed transfer: it keeps its status and
        // body, with no error text.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->response.status);
    }
    if (!t->response.error.empty()) {
        t->response.status = 0;
        t->response.body.clear();
    }
    // Moved out so that the handle, then the Transfer it points into, can be released before the
    // completion runs.
    auto done = std::move(t->done);
    auto response = std::move(t->response);
    curl_easy_cleanup(easy);
    owned.reset();
    if (done) done(std::move(response));
}

} // namespace

CurlWorker::CurlWorker() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    // Must exist before the thread starts, because Run reads it at once.
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Cuts short a poll that could last a second. The join must come before the cleanup, as Run
    // uses the multi handle until it returns.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

CurlWorker& CurlWorker::Shared() {
    static CurlWorker worker;
    return worker;
}

void CurlWorker::Submit(WebRequest request, Completion done) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back({std::move(request), std::move(done)});
    }
    // The one multi call that libcurl allows from another thread. It comes after the push, so the
    // woken loop finds the job.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void SubmitRequest(WebRequest request, RequestCompletion done) {
    CurlWorker::Shared().Submit(std::move(request), std::move(done));
}

void CurlWorker::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<CURL*> running;
    for (;;) {
        std::vector<Job> jobs;
        {
            std::lock_guard lock(mutex_);
            // Tested before the swap, so jobs still queued at shutdown are never started and their
            // completions are not called.
            if (stopping_) break;
            // Taking the whole queue at once frees the mutex before any completion runs, so a
            // completion may call Submit without deadlock.
            jobs.swap(incoming_);
        }
        for (auto& job : jobs) {
            auto t = std::make_unique<Transfer>();
            t->request = std::move(job.request);
            t->done = std::move(job.done);
            CURL* easy = MakeEasy(*t);
            if (!easy) {
                t->response.error = "could not start the request";
                if (t->done) t->done(std::move(t->response));
                continue;
            }
            t.release(); // owned through CURLOPT_PRIVATE until Finish
            curl_multi_add_handle(multi, easy);
            running.push_back(easy);
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out first, because removing the handle invalidates msg.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, easy);
            std::erase(running, easy);
            Finish(easy, code);
        }
        // Waits for socket activity, a wakeup or one second. A wakeup sent before the poll begins
        // still ends it, so a job queued since the swap is not delayed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: what is still running ends without its completion.
    for (CURL* easy : running) {
        curl_multi_remove_handle(multi, easy);
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
        delete t;
        curl_easy_cleanup(easy);
    }
}

} // namespace Platform::Services
