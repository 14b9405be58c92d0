/*
 * Runs the store's SQL on one SQLite file through cached prepared statements. Writes share a
 * single connection behind a mutex, each in its own transaction, while reads borrow a connection
 * from an idle list and give it back afterwards. Opening connects the writer first and creates the
 * tables through it, so they are there before a reader connects. Failures are logged or returned
 * as false or null, not thrown.
 */
#include "SqliteStore.h"

#include <iostream>
#include <map>

#include <sqlite3.h>

namespace FindletBackend {

// One connection with its prepared statements, used by one thread at a time.
class SqliteConnection : public SqlSession {
public:
    // Takes ownership of db: the destructor closes it.
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override {
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [text, statement] : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    Dialect dialect() const override { return Dialect::SQLite; }

    // Statements of its own, outside any session (BEGIN, COMMIT, pragmas).
    bool Plain(const char* sql) { return Run(sql, {}, nullptr); }

private:
    bool Run(std::string_view sql, const Params& params, Rows* rows) override {
        sqlite3_stmt* statement = Prepared(sql);
        if (!statement) return false;
        // "$1" is a named parameter to SQLite; bind each by its number.
        int count = sqlite3_bind_parameter_count(statement);
        // SQLite numbers parameters by first appearance, not by the digits in their names. In "SET
        // owner = $2 WHERE device = $1", parameter 1 is named "$2" and so takes params[1]. A name
        // used twice is one parameter and is bound once.
        for (int i = 1; i <= count; ++i) {
            const char* name = sqlite3_bind_parameter_name(statement, i);
            size_t index = name && name[0] == '$' ? size_t(std::atoi(name + 1)) : 0;
            if (index == 0 || index > params.size()) {
                std::cerr << "findlet-backend: SQLite: parameter " << i << " has no value\n";
                sqlite3_reset(statement);
                return false;
            }
            auto& value = params[index - 1];
            // SQLITE_STATIC makes SQLite keep a pointer instead of a copy; params outlives the
            // stepping, and the bindings are cleared before returning.
            sqlite3_bind_text(statement, i, value.data(), int(value.size()), SQLITE_STATIC);
        }
        int status;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
            // Without rows the results are dropped, but stepping goes on to the end so that the
            // statement completes.
            if (!rows) continue;
            auto& row = rows->emplace_back();
            for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(text
                                     ? std::string(text, size_t(sqlite3_column_bytes(statement, c)))
                                     : std::string());
            }
        }
        bool ok = status == SQLITE_DONE;
        if (!ok) std::cerr << "findlet-backend: SQLite: " << sqlite3_errmsg(db_) << '\n';
        // A statement left unreset would keep its read snapshot open, and a pooled reader would go
        // on seeing old data.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return ok;
    }

    // Finds or prepares the statement for this exact text and keeps it until the connection
    // closes. Values therefore belong in parameters: texts with values written into them would
    // each add an entry. A failed prepare is not cached.
    sqlite3_stmt* Prepared(std::string_view sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK) {
            std::cerr << "findlet-backend: SQLite: " << sqlite3_errmsg(db_) << '\n';
            return nullptr;
        }
        statements_.emplace(std::string(sql), statement);
        return statement;
    }

    sqlite3* db_;
    // std::less<> allows a lookup by string_view without building a string.
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

std::unique_ptr<SqliteConnection> SqliteStore::Connect(std::string& error) {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so the store must keep each one to
    // a single thread at a time. NOFOLLOW refuses a path that is a symbolic link.
    int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + file_ + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still hand back a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return nullptr;
    }
    auto connection = std::make_unique<SqliteConnection>(db);
    sqlite3_busy_timeout(db, 5000);
    // NORMAL in WAL mode: a commit is in the log file before it is acknowledged, so it
    // outlives the process; only a power cut can take the last ones.
    if (!connection->Plain("PRAGMA journal_mode = WAL") ||
        !connection->Plain("PRAGMA synchronous = NORMAL")) {
        error = file_ + " is not a SQLite database";
        return nullptr;
    }
    return connection;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& file, std::string& error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    store->writer_ = store->Connect(error);
    if (!store->writer_) return nullptr;
    if (!store->WithWriter({}, [&](SqlSession& sql) { return store->CreateTables(sql); })) {
        error = "cannot create the tables in " + file;
        return nullptr;
    }
    return store;
}

SqliteStore::SqliteStore(std::string file) : file_(std::move(file)) {}
SqliteStore::~SqliteStore() = default;

// The paths to lock are ignored, as writerMutex_ already puts all writes of this store in
// sequence. For the same reason work must not start another write on the store: it would wait for
// the mutex its own thread holds.
bool SqliteStore::WithWriter(const std::vector<Path>&,
                             const std::function<bool(SqlSession&)>& work) {
    std::lock_guard lock(writerMutex_);
    // IMMEDIATE takes the write lock at the start, so waiting for another process happens here and
    // not halfway through work.
    if (!writer_->Plain("BEGIN IMMEDIATE")) return false;
    if (work(*writer_) && writer_->Plain("COMMIT")) return true;
    // Reached when work or COMMIT fails; it ends the transaction so that the next BEGIN can
    // succeed on this connection.
    writer_->Plain("ROLLBACK");
    return false;
}

bool SqliteStore::WithReader(const std::function<bool(SqlSession&)>& work) {
    std::unique_ptr<SqliteConnection> reader;
    {
        // The lock covers only the list, so neither connecting nor the read itself holds up other
        // readers. The pool grows to the largest number of reads that ran at once.
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
        }
    }
    std::string error;
    if (!reader && !(reader = Connect(error))) {
        std::cerr << "findlet-backend: " << error << '\n';
        return false;
    }
    // Each statement reads the latest commit, as on PostgreSQL.
    bool ok = work(*reader);
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(reader));
    return ok;
}

} // namespace FindletBackend
