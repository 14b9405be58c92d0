#pragma once
// What devices send to /collect (analytics batches) and /webhook (error reports), kept for the
// operators' numbers: bounded by age and by size, oldest dropped first, and kept in a file of
// JSON lines beside the database so that a restart loses none of it.

#include <cstddef>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <variant>

#include "OpsNumbers.h"

namespace FindletOps {

struct ArrivalLimits {
    long long maxAgeSeconds = 90LL * 24 * 60 * 60;
    size_t maxBytes = 256u << 20;
    size_t maxBatchBytes = 256u << 10;    // a bigger batch is not one the game sends
    size_t maxReportTextBytes = 8u << 10; // each of a report's two texts is cut to this
};

class ArrivalLog {
public:
    // file: the JSON-lines file (created when missing); empty keeps arrivals in memory only.
    // False with a reason when the file cannot be read or written.
    bool Open(const std::string& file, ArrivalLimits limits, std::string& error);

    // Both take outside input: anything that is not what the game sends is dropped, and
    // counted. The device is the batch's "device" member.
    void AddAnalytics(const Json& batch, std::time_t now);
    void AddErrorReport(const std::string& body, std::time_t now);

    struct Snapshot {
        std::vector<AnalyticsArrival> analytics;
        std::vector<ErrorArrival> errors;
        size_t bytes = 0;
        long long dropped = 0; // arrivals not kept since the start: malformed or too big
    };
    Snapshot Read(std::time_t now);

private:
    using Arrival = std::variant<AnalyticsArrival, ErrorArrival>;
    struct Kept {
        Arrival arrival;
        std::string line;
    };
    void AddLocked(Arrival arrival, std::time_t now);
    void TrimLocked(std::time_t now);
    static std::string Line(const Arrival& arrival);
    static bool FromLine(const std::string& line, Arrival& out);
    static std::time_t Arrived(const Arrival& arrival);
    bool RewriteLocked();

    std::mutex mutex_;
    ArrivalLimits limits_;
    std::string file_;
    std::deque<Kept> kept_;
    size_t bytes_ = 0;
    size_t fileBytes_ = 0; // what the file holds, trimmed lines included
    long long dropped_ = 0;
};

} // namespace FindletOps
