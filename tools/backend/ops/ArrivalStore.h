#pragma once
// The kept arrivals, in tables of their own in the server's store (SQLite or PostgreSQL, so
// that every server process on one database sees them all): bounded by age and by size, the
// oldest dropped first.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "Arrivals.h"
#include "Store.h"

namespace FindletOps {

class ArrivalStore {
public:
    ArrivalStore(FindletBackend::Store& store, ArrivalLimits limits)
        : store_(store), limits_(limits) {}

    // Creates the tables when missing. False with a reason.
    bool Open(std::string& error);

    // Keeps an arrival; nullopt (what the game does not send) is counted as not kept.
    void Add(const std::optional<Arrival>& arrival, std::time_t now);

    struct Snapshot {
        std::vector<AnalyticsArrival> analytics;
        std::vector<ErrorArrival> errors;
        size_t bytes = 0;
        long long dropped = 0; // arrivals this process did not keep: malformed or too big
    };
    // What is kept and not older than the age bound, in the order it came; nullopt when the
    // store failed.
    std::optional<Snapshot> Read(std::time_t now);

    const ArrivalLimits& limits() const { return limits_; }

private:
    FindletBackend::Store& store_;
    ArrivalLimits limits_;
    std::atomic<long long> dropped_{0};
};

} // namespace FindletOps
