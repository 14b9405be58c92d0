#pragma once
// Connections and the threads that serve them: a worker per open connection, started when all
// are busy (up to a bound), so slow or idle clients never keep a new one waiting; and a bound
// on the connections of one client address. The server's read, write and keep-alive time-outs
// end the connections that stall.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace FindletBackend {

// The HTTP server with a listen queue fit for bursts of new connections (the library's own
// holds five, and a client past them waits a second or more for its connection).
class Listener : public httplib::Server {
public:
    void WidenBacklog();
};

class ConnectionPool : public httplib::TaskQueue {
public:
    ConnectionPool(size_t maxWorkers, size_t maxPerAddress)
        : maxWorkers_(maxWorkers), maxPerAddress_(maxPerAddress) {}
    ~ConnectionPool() override { shutdown(); }

    void enqueue(std::function<void()> connection) override;
    void shutdown() override;

    // Called before each request of a connection (the server's pre-routing step): false when
    // the request is the first of a connection from an address that holds its bound already.
    bool Admit(const std::string& address);

    size_t Workers();

private:
    void Work();

    const size_t maxWorkers_, maxPerAddress_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> waiting_;
    std::vector<std::thread> workers_;
    size_t idle_ = 0;
    bool stopping_ = false;
    std::map<std::string, size_t> perAddress_;
};

} // namespace FindletBackend
