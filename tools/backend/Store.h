#pragma once
// Where the server keeps the database tree, the sign-ins and the devices' owners: SQLite for
// one machine, PostgreSQL for several server processes on one database. Both keep one row per
// leaf of the tree, keyed by its path, so a write touches its own rows and reading a node is a
// range query over its paths.
//
// Other route modules keep their own data in the same database:
// - `Write(batch)` applies several puts, patches and deletes of the tree atomically: all of
//   them, or none (a fan-out of one message to many devices is one batch).
// - `Transaction(batch, work)` runs `work` on a `SqlSession` inside the same transaction as
//   the batch; it commits only when `work` returns true. `Read(work)` runs it on a session
//   for reading, where each statement sees the latest commit and never waits for a writer. A module
//   creates its tables there (`CREATE TABLE IF NOT EXISTS ...`) and queries them; `dialect()` says
//   which SQL it speaks, for the few statements that differ.
// - Values reach SQL only as bound parameters, written `$1`, `$2`, ... in both dialects; a
//   statement's text never contains outside input. Values come back as text (NULL as "").
// - The tables "nodes", "devices", "sessions" and "meta" belong to the store itself.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace FindletBackend {

using Json = nlohmann::ordered_json;
using Path = std::vector<std::string>; // keys from the root

enum class Dialect { SQLite, PostgreSQL };

class SqlSession {
public:
    using Params = std::vector<std::string>;
    using Rows = std::vector<std::vector<std::string>>;
    virtual ~SqlSession() = default;
    virtual Dialect dialect() const = 0;
    // False when the statement failed (the transaction then fails as a whole).
    bool Execute(std::string_view sql, const Params& params = {}) {
        return Run(sql, params, nullptr);
    }
    std::optional<Rows> Query(std::string_view sql, const Params& params = {}) {
        Rows rows;
        if (!Run(sql, params, &rows)) return std::nullopt;
        return rows;
    }

protected:
    // Runs one statement with its parameters bound; fills rows when given.
    virtual bool Run(std::string_view sql, const Params& params, Rows* rows) = 0;
};

struct WriteOp {
    enum class Kind { Put, Patch, Delete };
    Kind kind = Kind::Put;
    Path path;
    Json value; // Put: the new value (null or {} removes); Patch: an object of members
};
using WriteBatch = std::vector<WriteOp>;

// A sign-in's token as the store keeps it: only its hash, never the token itself.
struct TokenRecord {
    std::string hash, uid, kind; // kind: "id" or "refresh"
    long long expiresAt = 0;     // seconds since the epoch
};

class Store {
public:
    virtual ~Store() = default;
    virtual Dialect dialect() const = 0;

    // The node at path (null when there is none); nullopt when the store failed.
    std::optional<Json> Get(const Path& path);
    bool Write(const WriteBatch& batch);
    // The keys of a node's children in byte order, from the paths alone: a node with 100,000
    // children costs one range read, not the building of its whole value.
    std::optional<std::vector<std::string>> ChildKeys(const Path& path);
    bool Transaction(const WriteBatch& batch, const std::function<bool(SqlSession&)>& work);
    bool Read(const std::function<bool(SqlSession&)>& work);

    // The owner of a device id, binding it to uid when it has none yet; a device bound now
    // gets the gifts of the node "new_device_messages" in its messages, in the same step.
    // nullopt when the store failed.
    std::optional<std::string> ClaimDevice(const std::string& device, const std::string& uid);

    bool SaveTokens(const std::vector<TokenRecord>& tokens);
    // The user of a token of that kind that has not expired at `now`; "" when there is none,
    // nullopt when the store failed.
    std::optional<std::string> TokenUser(const std::string& hash, const std::string& kind,
                                         long long now);
    bool ExtendToken(const std::string& hash, long long expiresAt);
    bool ForgetExpiredTokens(long long now);

    // A tree file of the earlier file store ({"tree", "new_device_messages",
    // "gifted_devices"}), taken in once (later calls change nothing): false with a reason
    // when the file cannot be read.
    bool ImportTreeFile(const std::string& file, std::string& error);

protected:
    // The engine's sessions: a write transaction that commits when `work` returns true
    // (`locks`: the paths it writes, for engines with several writers), and a session for
    // reading that never waits for a writer.
    virtual bool WithWriter(const std::vector<Path>& locks,
                            const std::function<bool(SqlSession&)>& work) = 0;
    virtual bool WithReader(const std::function<bool(SqlSession&)>& work) = 0;
    // The store's own tables, in this engine's SQL.
    bool CreateTables(SqlSession& sql);
};

// "postgresql://..." (or "postgres://...") opens PostgreSQL; anything else is a SQLite file.
// nullptr with a reason when it cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& database, std::string& error);

} // namespace FindletBackend
