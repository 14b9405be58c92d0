/*
 * Keeps arrivals as rows of ops_arrivals, with the sum of their sizes in one row of
 * ops_arrival_bytes, so that adding one needs no sum over the whole table. Open creates both and
 * must succeed before Add or Read. Add inserts the row, raises the total and trims, all in one
 * transaction. Read only selects, leaving out rows past the age bound that no Add has deleted yet.
 */
#include "ArrivalStore.h"

#include <cstdio>

namespace FindletOps {

namespace {

using FindletBackend::SqlSession;

// Query results arrive as text; what is no number, or does not fit, counts as 0.
long long Number(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// Drops what is older than the age bound, then the oldest until the rest fits the size bound;
// the running total of kept bytes moves with every change, in the same transaction.
bool Trim(SqlSession& sql, const ArrivalLimits& limits, std::time_t now) {
    std::string cutoff = std::to_string(now - limits.maxAgeSeconds);
    // Summed before the delete, since the sizes are gone afterwards. COALESCE turns the NULL of an
    // empty sum into 0.
    auto old =
        sql.Query("SELECT COALESCE(SUM(bytes), 0) FROM ops_arrivals WHERE arrived < $1", {cutoff});
    if (!old) return false;
    long long oldBytes = Number((*old)[0][0]);
    // A kept line is never empty, so a sum of 0 means that no row is old and both writes can be
    // skipped.
    if (oldBytes > 0 &&
        !(sql.Execute("DELETE FROM ops_arrivals WHERE arrived < $1", {cutoff}) &&
          sql.Execute("UPDATE ops_arrival_bytes SET bytes = bytes - $1 WHERE name = 'kept'",
                      {std::to_string(oldBytes)})))
        return false;
    while (true) {
        auto total = sql.Query("SELECT bytes FROM ops_arrival_bytes WHERE name = 'kept'");
        if (!total || total->empty()) return false;
        // Signed on purpose: with 100 bytes kept and a limit of 256 this is -156 and the loop
        // ends, where an unsigned difference would wrap to a huge excess.
        long long excess = Number((*total)[0][0]) - (long long)limits.maxBytes;
        if (excess <= 0) return true;
        // Ids grow with each insert, so the lowest are the oldest. They are taken 1000 at a time,
        // and the loop comes round again while that was not enough.
        auto oldest = sql.Query("SELECT id, bytes FROM ops_arrivals ORDER BY id LIMIT 1000");
        if (!oldest) return false;
        if (oldest->empty()) // the total ran away from the rows: start it again
            return sql.Execute("UPDATE ops_arrival_bytes SET bytes = 0 WHERE name = 'kept'");
        long long freed = 0;
        std::string last;
        // Finds the shortest run of oldest rows that covers the excess: for 500 bytes over and
        // rows of 300, 150 and 200, it stops at the third with freed at 650, and last is that
        // row's id.
        for (auto& row : *oldest) {
            freed += Number(row[1]);
            last = row[0];
            if (freed >= excess) break;
        }
        if (!sql.Execute("DELETE FROM ops_arrivals WHERE id <= $1", {last}) ||
            !sql.Execute("UPDATE ops_arrival_bytes SET bytes = bytes - $1 WHERE name = 'kept'",
                         {std::to_string(freed)}))
            return false;
    }
}

} // namespace

bool ArrivalStore::Open(std::string& error) {
    bool created = store_.Transaction({}, [](SqlSession& sql) {
        // Just the self-numbering id column differs between the two databases; the other
        // statements are shared. The insert at the end leaves an existing total alone, so a
        // restart does not reset it.
        bool sqlite = sql.dialect() == FindletBackend::Dialect::SQLite;
        return sql.Execute(sqlite ? "CREATE TABLE IF NOT EXISTS ops_arrivals (id INTEGER PRIMARY "
                                    "KEY AUTOINCREMENT, arrived BIGINT NOT NULL, bytes BIGINT NOT "
                                    "NULL, line TEXT NOT NULL)"
                                  : "CREATE TABLE IF NOT EXISTS ops_arrivals (id BIGSERIAL PRIMARY "
                                    "KEY, arrived BIGINT NOT NULL, bytes BIGINT NOT NULL, line "
                                    "TEXT NOT NULL)") &&
               sql.Execute("CREATE INDEX IF NOT EXISTS ops_arrivals_arrived ON ops_arrivals "
                           "(arrived)") &&
               sql.Execute("CREATE TABLE IF NOT EXISTS ops_arrival_bytes (name TEXT PRIMARY KEY, "
                           "bytes BIGINT NOT NULL)") &&
               sql.Execute("INSERT INTO ops_arrival_bytes (name, bytes) VALUES ('kept', 0) "
                           "ON CONFLICT (name) DO NOTHING");
    });
    if (!created) error = "cannot create the tables of the kept arrivals";
    return created;
}

void ArrivalStore::Add(const std::optional<Arrival>& arrival, std::time_t now) {
    if (!arrival) {
        ++dropped_;
        return;
    }
    std::string line = ArrivalLine(*arrival);
    // The line's length without a newline, the same measure that Read adds up.
    std::string bytes = std::to_string(line.size());
    bool kept = store_.Transaction({}, [&](SqlSession& sql) {
        return sql.Execute("INSERT INTO ops_arrivals (arrived, bytes, line) VALUES ($1, $2, $3)",
                           {std::to_string(ArrivedAt(*arrival)), bytes, line}) &&
               sql.Execute("UPDATE ops_arrival_bytes SET bytes = bytes + $1 WHERE name = 'kept'",
                           {bytes}) &&
               Trim(sql, limits_, now);
    });
    // The caller is not told of a failure; it shows in the log and in the dropped count.
    if (!kept) {
        ++dropped_;
        std::fprintf(stderr, "findlet-backend: an arrival could not be kept\n");
    }
}

std::optional<ArrivalStore::Snapshot> ArrivalStore::Read(std::time_t now) {
    Snapshot snapshot;
    bool read = store_.Read([&](SqlSession& sql) {
        auto rows = sql.Query("SELECT line FROM ops_arrivals WHERE arrived >= $1 ORDER BY id",
                              {std::to_string(now - limits_.maxAgeSeconds)});
        if (!rows) return false;
        for (auto& row : *rows) {
            auto arrival = ArrivalFromLine(row[0]);
            // A row that cannot be read back is skipped and left out of the byte count too.
            if (!arrival) continue;
            snapshot.bytes += row[0].size();
            if (auto* batch = std::get_if<AnalyticsArrival>(&*arrival))
                snapshot.analytics.push_back(std::move(*batch));
            else
                snapshot.errors.push_back(std::move(std::get<ErrorArrival>(*arrival)));
        }
        return true;
    });
    if (!read) return std::nullopt;
    snapshot.dropped = dropped_;
    return snapshot;
}

} // namespace FindletOps
