// What devices send to /collect and /webhook, on any bytes: the same input as an analytics
// batch, as an error report and as kept lines read back, then the numbers made of them.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Arrivals.h"
#include "OpsNumbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    FindletOps::ArrivalLimits limits;
    std::vector<FindletOps::AnalyticsArrival> analytics;
    std::vector<FindletOps::ErrorArrival> errors;
    auto keep = [&](const std::optional<FindletOps::Arrival>& arrival) {
        if (!arrival) return;
        // What is kept must read back as it was.
        auto again = FindletOps::ArrivalFromLine(FindletOps::ArrivalLine(*arrival));
        if (!again || FindletOps::ArrivalLine(*again) != FindletOps::ArrivalLine(*arrival))
            __builtin_trap();
        if (auto* batch = std::get_if<FindletOps::AnalyticsArrival>(&*arrival))
            analytics.push_back(*batch);
        else
            errors.push_back(std::get<FindletOps::ErrorArrival>(*arrival));
    };
    keep(FindletOps::ReadAnalyticsBatch(FindletOps::Json::parse(input, nullptr, false), 1800000000,
                                        limits));
    keep(FindletOps::ReadErrorReport(input, 1800000000, limits));
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);)
        keep(FindletOps::ArrivalFromLine(line));
    (void)FindletOps::NumbersText(FindletOps::ComputeNumbers(analytics, errors));
    return 0;
}
