/*
 * Keeps arrivals in memory, oldest at the front, each beside its JSON line, and mirrors the lines
 * to a file when one is named. Open sets the limits and loads the file, so it comes before the
 * other calls. The two Add methods reduce their input to a record first, then take the mutex to
 * append it and trim. Read trims as well, then hands out copies. Methods ending in Locked expect
 * the caller to hold the mutex.
 */
#include "ArrivalLog.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace FindletOps {

namespace {

// A text cut to at most limit bytes, never inside a UTF-8 sequence.
std::string Cut(std::string text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    // text[end] is the first byte to go; while it is a continuation byte (10xxxxxx) the cut would
    // split a character, so it moves back. With limit 64 and a three-byte character at 63 to 65,
    // end goes from 64 to 63 and the whole character is dropped. The ellipsis is added after the
    // cut, on top of limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text + "…";
}

std::string Dump(const Json& json) {
    // No indent, and line breaks inside strings are escaped, so a record stays on one line.
    // Invalid UTF-8 is replaced, where the default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool AppendLine(const std::string& file, const std::string& line) {
    // O_APPEND puts each write at the file's current end, and O_NOFOLLOW refuses a symbolic link
    // in the file's place.
    int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    std::string text = line + '\n';
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    // close comes first in the condition so that the descriptor is released even when the write
    // failed.
    return close(fd) == 0 && ok;
}

} // namespace

std::time_t ArrivalLog::Arrived(const Arrival& arrival) {
    return std::visit([](auto& a) { return a.arrived; }, arrival);
}

std::string ArrivalLog::Line(const Arrival& arrival) {
    if (auto* batch = std::get_if<AnalyticsArrival>(&arrival))
        return Dump({{"kind", "analytics"},
                     {"arrived", batch->arrived},
                     {"device", batch->device},
                     {"events", batch->events}});
    auto& report = std::get<ErrorArrival>(arrival);
    return Dump({{"kind", "error"},
                 {"arrived", report.arrived},
                 {"condition", report.condition},
                 {"stack", report.stack}});
}

bool ArrivalLog::FromLine(const std::string& line, Arrival& out) {
    Json json = Json::parse(line, nullptr, false);
    // With exceptions off, text that does not parse gives a discarded value, which is no object
    // and so is refused here.
    if (!json.is_object() || !json.contains("arrived") || !json["arrived"].is_number_integer())
        return false;
    std::string kind = json.value("kind", "");
    std::time_t arrived = json["arrived"].get<std::time_t>();
    if (kind == "analytics" && json.contains("events") && json["events"].is_array() &&
        json.contains("device") && json["device"].is_string()) {
        out = AnalyticsArrival{arrived, json["device"].get<std::string>(), json["events"]};
        return true;
    }
    if (kind == "error" && json.contains("condition") && json["condition"].is_string() &&
        json.contains("stack") && json["stack"].is_string()) {
        out = ErrorArrival{arrived, json["condition"].get<std::string>(),
                           json["stack"].get<std::string>()};
        return true;
    }
    return false;
}

bool ArrivalLog::Open(const std::string& file, ArrivalLimits limits, std::string& error) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
    file_ = file;
    // Without a file there is nothing to load, and later calls skip the file steps by the same
    // test.
    if (file_.empty()) return true;
    std::ifstream in(file_);
    std::string line;
    size_t unreadable = 0;
    while (std::getline(in, line)) {
        Arrival arrival;
        if (!FromLine(line, arrival)) {
            ++unreadable; // a line cut by a kill mid-append; the rewrite below drops it
            continue;
        }
        // The 1 is the line's newline, so bytes_ is the size the file would have with just the
        // kept lines.
        bytes_ += line.size() + 1;
        kept_.push_back({std::move(arrival), std::move(line)});
    }
    // A missing file sets failbit but not badbit, so it reads as empty and the rewrite below
    // creates it.
    if (in.bad()) {
        error = "cannot read " + file_;
        return false;
    }
    // On a first Open fileBytes_ is still 0, so this trim does not rewrite the file itself; the
    // call after it does so once, for what is left.
    TrimLocked(std::time(nullptr));
    if (!RewriteLocked()) {
        error = "cannot write " + file_;
        return false;
    }
    if (unreadable)
        std::fprintf(stderr, "findlet-backend: %zu unreadable lines of %s dropped\n", unreadable,
                     file_.c_str());
    return true;
}

void ArrivalLog::AddAnalytics(const Json& batch, std::time_t now) {
    AnalyticsArrival arrival;
    arrival.arrived = now;
    if (batch.is_object() && batch.contains("device") && batch["device"].is_string())
        arrival.device = Cut(batch["device"].get<std::string>(), 64);
    arrival.events = Json::array();
    // A named constant, so that both arms of the choice below are const lvalues and events refers
    // into the batch without copying it.
    const Json none = Json::array();
    const Json& events = batch.is_object() && batch.contains("events") && batch["events"].is_array()
                             ? batch["events"]
                             : none;
    for (auto& event : events) {
        if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) continue;
        // Only name, params and time are carried over; other members of an event are left behind.
        Json kept = {{"name", event["name"]}};
        if (event.contains("params") && event["params"].is_object())
            kept["params"] = event["params"];
        if (event.contains("time") && event["time"].is_string()) kept["time"] = event["time"];
        arrival.events.push_back(std::move(kept));
    }
    std::lock_guard lock(mutex_);
    // The size is taken from the reduced events, so members that were left out do not count
    // towards the limit. A batch with no named event is dropped as a whole.
    if (arrival.events.empty() || Dump(arrival.events).size() > limits_.maxBatchBytes) {
        ++dropped_;
        return;
    }
    AddLocked(std::move(arrival), now);
}

void ArrivalLog::AddErrorReport(const std::string& body, std::time_t now) {
    // {"text", "attachments": [{"title": "Exception type", "text"}, {"title": "Callstack", ...}]}
    Json json = Json::parse(body, nullptr, false);
    ErrorArrival report;
    report.arrived = now;
    // The texts are told apart by position alone, the condition first and the stack second; the
    // titles are not checked.
    bool readable = json.is_object() && json.contains("attachments") &&
                    json["attachments"].is_array() && json["attachments"].size() == 2;
    if (readable) {
        for (int i = 0; i < 2; ++i) {
            const Json& item = json["attachments"][i];
            if (!item.is_object() || !item.contains("text") || !item["text"].is_string()) {
                readable = false;
                break;
            }
            std::string text = Cut(item["text"].get<std::string>(), limits_.maxReportTextBytes);
            (i == 0 ? report.condition : report.stack) = std::move(text);
        }
    }
    std::lock_guard lock(mutex_);
    if (!readable) {
        ++dropped_;
        return;
    }
    AddLocked(std::move(report), now);
}

// A failed append is only logged: the arrival stays in memory, and the next successful rewrite
// puts it in the file if it is still kept.
void ArrivalLog::AddLocked(Arrival arrival, std::time_t now) {
    std::string line = Line(arrival);
    bytes_ += line.size() + 1;
    if (!file_.empty()) {
        if (AppendLine(file_, line))
            fileBytes_ += line.size() + 1;
        else
            std::fprintf(stderr, "findlet-backend: cannot append to %s\n", file_.c_str());
    }
    kept_.push_back({std::move(arrival), std::move(line)});
    TrimLocked(now);
}

void ArrivalLog::TrimLocked(std::time_t now) {
    // Stops at the first arrival that fits, relying on the front being the oldest. One exactly
    // maxAgeSeconds old stays. The extra 1 MiB in the rewrite test below spares small logs: with
    // 10 MiB kept, the file is rewritten once it passes 21 MiB.
    while (!kept_.empty() && (bytes_ > limits_.maxBytes ||
                              Arrived(kept_.front().arrival) < now - limits_.maxAgeSeconds)) {
        bytes_ -= kept_.front().line.size() + 1;
        kept_.pop_front();
    }
    // The file is rewritten once it holds twice what is kept, so appends stay cheap.
    if (!file_.empty() && fileBytes_ > 2 * bytes_ + (1u << 20) && !RewriteLocked())
        std::fprintf(stderr, "findlet-backend: cannot rewrite %s\n", file_.c_str());
}

// Writes the kept lines to a temporary file beside the real one and renames it over, so the old
// file stays whole until the new one is complete. On failure the temporary file is removed and
// fileBytes_ keeps its value.
bool ArrivalLog::RewriteLocked() {
    std::string temporary = file_ + ".tmp" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = true;
    std::string chunk;
    for (auto& kept : kept_) {
        chunk += kept.line;
        chunk += '\n';
        // Flushes after each full MiB and at the last line, which is recognised by its address.
        // With nothing kept the loop does not run and the new file is empty.
        if (chunk.size() > (1u << 20) || &kept == &kept_.back()) {
            ok = ok && write(fd, chunk.data(), chunk.size()) == ssize_t(chunk.size());
            chunk.clear();
        }
    }
    // Synced before the rename, so that a crash cannot leave the real name on contents that never
    // reached the disk.
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), file_.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    fileBytes_ = bytes_;
    return true;
}

ArrivalLog::Snapshot ArrivalLog::Read(std::time_t now) {
    std::lock_guard lock(mutex_);
    // Arrivals age even when nothing is added, so they are trimmed here too before being copied.
    TrimLocked(now);
    Snapshot snapshot;
    for (auto& kept : kept_) {
        if (auto* batch = std::get_if<AnalyticsArrival>(&kept.arrival))
            snapshot.analytics.push_back(*batch);
        else
            snapshot.errors.push_back(std::get<ErrorArrival>(kept.arrival));
    }
    snapshot.bytes = bytes_;
    snapshot.dropped = dropped_;
    return snapshot;
}

} // namespace FindletOps
