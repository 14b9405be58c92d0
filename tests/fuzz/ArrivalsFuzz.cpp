// What devices send to /collect and /webhook, and a kept-arrivals file, on any bytes: the same
// input as an analytics batch, as an error report and as the file the server reopens, then the
// numbers made of what was kept.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ArrivalLog.h"
#include "OpsNumbers.h"

static const std::string& ArrivalsFile() {
    static const std::string file =
        (std::filesystem::temp_directory_path() /
         ("findlet-arrivals-fuzz-" + std::to_string(getpid()) + ".jsonl"))
            .string();
    return file;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(ArrivalsFile(), std::ios::binary | std::ios::trunc);
        out << input;
    }
    FindletOps::ArrivalLog log;
    FindletOps::ArrivalLimits limits;
    limits.maxBytes = 64 << 10;
    std::string error;
    if (!log.Open(ArrivalsFile(), limits, error) && error.empty()) __builtin_trap();
    std::time_t now = 1800000000;
    // The server hands on only an object whose "events" is an array, as /collect checks.
    auto batch = FindletOps::Json::parse(input, nullptr, false);
    if (batch.is_object() && batch.contains("events") && batch["events"].is_array())
        log.AddAnalytics(batch, now);
    log.AddErrorReport(input, now);
    auto kept = log.Read(now);
    auto numbers = FindletOps::ComputeNumbers(kept.analytics, kept.errors);
    (void)FindletOps::NumbersText(numbers);
    if (kept.bytes > limits.maxBytes) __builtin_trap();
    std::remove(ArrivalsFile().c_str());
    return 0;
}
