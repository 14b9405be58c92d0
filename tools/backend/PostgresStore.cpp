/*
 * Runs the store's SQL on PostgreSQL through a bounded pool of connections. Open makes the first
 * connection and creates the tables. WithWriter and WithReader borrow a connection, hand it to the
 * work as a SqlSession and return it, at which point Mend reopens a broken one. WithWriter adds a
 * transaction and advisory locks on the given paths, which also hold between processes. mutex_
 * guards the pool's lists and counts, not the use of a borrowed connection.
 */
#include "PostgresStore.h"

#include <algorithm>
#include <iostream>
#include <map>

#include <libpq-fe.h>

namespace FindletBackend {

namespace {

// A lock's number for a node: FNV-1a of its row path, the same in every process.
long long LockKey(const Path& path) {
    // Unsigned, because the multiplication is meant to wrap. Two paths with the same hash merely
    // share a lock, which costs some waiting but no correctness.
    uint64_t hash = 14695981039346656037ull;
    for (auto& key : path)
        for (unsigned char c : "/" + key) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    return static_cast<long long>(hash);
}

// The locks of a write, in key order so that two writers never wait for each other in a
// circle: true for exclusive.
std::map<long long, bool> LocksOf(const std::vector<Path>& paths) {
    std::map<long long, bool> locks;
    for (auto& path : paths) {
        // A write to messages/d1 locks the root and "messages" shared and messages/d1 exclusive,
        // so it can run beside a write to messages/d2 but not beside one to "messages". emplace
        // leaves an exclusive entry as it is, while the assignment below raises a shared one.
        for (size_t depth = 0; depth < path.size(); ++depth)
            locks.emplace(LockKey(Path(path.begin(), path.begin() + long(depth))), false);
        locks[LockKey(path)] = true;
    }
    return locks;
}

} // namespace

// One connection with its own cache of prepared statements. It owns the PGconn, and a single
// borrower uses it at a time.
class PostgresConnection : public SqlSession {
public:
    explicit PostgresConnection(PGconn* connection) : connection_(connection) {
        // "relation already exists, skipping" and the like are no news.
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
    }
    ~PostgresConnection() override { PQfinish(connection_); }
    Dialect dialect() const override { return Dialect::PostgreSQL; }

    bool Plain(const char* sql) { return Run(sql, {}, nullptr); }
    // After a failure: a broken connection is opened again for its next use.
    void Mend() {
        if (PQstatus(connection_) != CONNECTION_OK) {
            PQreset(connection_);
            // Prepared statements end with the server session, so names kept across a reset would
            // refer to nothing.
            statements_.clear();
            PQsetNoticeProcessor(
                connection_, [](void*, const char*) {}, nullptr);
        }
    }

private:
    bool Run(std::string_view sql, const Params& params, Rows* rows) override {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            // Names count up from s0. A failed prepare adds no entry, so the next new text can use
            // its name.
            std::string name = "s" + std::to_string(statements_.size());
            PGresult* prepared =
                PQprepare(connection_, name.c_str(), std::string(sql).c_str(), 0, nullptr);
            bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
            if (!ok) Complain(prepared);
            PQclear(prepared);
            if (!ok) return false;
            it = statements_.emplace(std::string(sql), name).first;
        }
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (auto& p : params) {
            values.push_back(p.data());
            lengths.push_back(int(p.size()));
        }
        PGresult* result = PQexecPrepared(connection_, it->second.c_str(), int(params.size()),
                                          values.data(), lengths.data(), nullptr, 0);
        auto status = PQresultStatus(result);
        bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok) Complain(result);
        if (ok && rows)
            for (int r = 0, n = PQntuples(result); r < n; ++r) {
                // A NULL column becomes an empty string, so the caller cannot tell the two apart.
                auto& row = rows->emplace_back();
                for (int c = 0, m = PQnfields(result); c < m; ++c)
                    row.emplace_back(PQgetvalue(result, r, c), size_t(PQgetlength(result, r, c)));
            }
        PQclear(result);
        return ok;
    }
    void Complain(PGresult* result) {
        std::cerr << "findlet-backend: PostgreSQL: "
                  << (result ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
    }

    PGconn* connection_;
    std::map<std::string, std::string, std::less<>> statements_; // text -> prepared name
};

std::unique_ptr<PostgresStore> PostgresStore::Open(const std::string& url, std::string& error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore(url));
    PGconn* first = PQconnectdb(url.c_str());
    if (PQstatus(first) != CONNECTION_OK) {
        // libpq's message names the server, never the password.
        error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(first);
        PQfinish(first);
        return nullptr;
    }
    store->idle_.push_back(std::make_unique<PostgresConnection>(first));
    store->open_ = 1;
    // Several processes may start at once; one creates the tables.
    bool created = store->WithWriter({{"findlet-backend tables"}},
                                     [&](SqlSession& sql) { return store->CreateTables(sql); });
    if (!created) {
        error = "cannot create the tables";
        return nullptr;
    }
    return store;
}

PostgresStore::PostgresStore(std::string url) : url_(std::move(url)) {}
PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresConnection> PostgresStore::Borrow() {
    std::unique_lock lock(mutex_);
    // Waits only while all connections are lent out and the bound is reached.
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < kMaxConnections; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return connection;
    }
    // Counted before it exists, so that other threads cannot overshoot the bound while the slow
    // connect runs without the lock.
    ++open_;
    lock.unlock();
    PGconn* raw = PQconnectdb(url_.c_str());
    if (PQstatus(raw) != CONNECTION_OK)
        std::cerr << "findlet-backend: cannot connect to PostgreSQL: " << PQerrorMessage(raw);
    // A failed connection is handed out all the same. Its statements fail, and Return tries a
    // reset, so open_ stays correct and the place in the pool is not lost.
    return std::make_unique<PostgresConnection>(raw);
}

void PostgresStore::Return(std::unique_ptr<PostgresConnection> connection) {
    // Done before taking the lock, since a reconnect can be slow and would hold up the other
    // borrowers.
    connection->Mend();
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
    returned_.notify_one();
}

bool PostgresStore::WithWriter(const std::vector<Path>& locks,
                               const std::function<bool(SqlSession&)>& work) {
    auto connection = Borrow();
    // The advisory locks belong to the transaction, so BEGIN comes first, and COMMIT or ROLLBACK
    // releases them.
    bool ok = connection->Plain("BEGIN");
    for (auto& [key, exclusive] : LocksOf(locks)) {
        if (!ok) break;
        ok = connection->Execute(exclusive ? "SELECT pg_advisory_xact_lock($1::bigint)"
                                           : "SELECT pg_advisory_xact_lock_shared($1::bigint)",
                                 {std::to_string(key)});
    }
    // Work that returns false skips COMMIT, and its changes are rolled back below. Work runs only
    // once all locks are held.
    ok = ok && work(*connection) && connection->Plain("COMMIT");
    if (!ok) connection->Plain("ROLLBACK");
    Return(std::move(connection));
    return ok;
}

// Opens no transaction and takes no locks, so unless the work begins its own, two of its
// statements may see different states of the data.
bool PostgresStore::WithReader(const std::function<bool(SqlSession&)>& work) {
    auto connection = Borrow();
    bool ok = work(*connection);
    Return(std::move(connection));
    return ok;
}

} // namespace FindletBackend
