/*
 * Runs each connection on a worker thread and counts the admitted connections of each address. The
 * server hands connections to enqueue, Work takes them in order, and Admit, called on the worker's
 * thread during the connection, decides once and remembers the answer in thread-local state that
 * Work resets afterwards. mutex_ guards the queue, the workers and the counts, but is released
 * while a connection runs.
 */
#include "ConnectionPool.h"

#include <sys/socket.h>

namespace FindletBackend {

namespace {

// A worker serves one connection at a time; its address is known from the first request.
thread_local std::string tConnectionAddress;
thread_local bool tAdmitted = false;

} // namespace

void Listener::WidenBacklog() {
    // Listening again on a listening socket only changes its queue.
    ::listen(svr_sock_, SOMAXCONN);
}

void ConnectionPool::enqueue(std::function<void()> connection) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(connection));
    // With one idle worker and two connections waiting, 1 < 2 starts another; at the bound,
    // connections wait in the queue.
    if (idle_ < waiting_.size() && workers_.size() < maxWorkers_)
        workers_.emplace_back([this] { Work(); });
    ready_.notify_one();
}

void ConnectionPool::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The swap lets a second call, from the destructor, find nothing to join. Joining happens
        // without the lock, which the workers need to finish.
        workers.swap(workers_);
    }
    ready_.notify_all();
    for (auto& worker : workers)
        worker.join();
}

size_t ConnectionPool::Workers() {
    std::lock_guard lock(mutex_);
    return workers_.size();
}

bool ConnectionPool::Admit(const std::string& address) {
    if (!tConnectionAddress.empty()) return tAdmitted;
    std::lock_guard lock(mutex_);
    tConnectionAddress = address;
    tAdmitted = perAddress_[address] < maxPerAddress_;
    if (tAdmitted) ++perAddress_[address];
    return tAdmitted;
}

void ConnectionPool::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        ready_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        --idle_;
        if (waiting_.empty()) return; // stopping, nothing left
        auto connection = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        connection();
        lock.lock();
        if (tAdmitted && --perAddress_[tConnectionAddress] == 0)
            perAddress_.erase(tConnectionAddress);
        tConnectionAddress.clear();
        tAdmitted = false;
    }
}

} // namespace FindletBackend
