/*
 * Keeps a JSON tree as one row per leaf and builds nodes back from those rows, beside tables for
 * device owners, sign-in tokens and an import marker. Methods pass a lambda with their SQL to
 * WithReader or WithWriter, which the engine's class supplies. A lambda that returns false makes
 * the whole write fail, so the helpers hand a failed statement straight up. Tree changes go
 * through Put, which clears a node's old rows before it inserts new ones. CreateTables has to run
 * before anything else here can work.
 */
#include "Store.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "TreeInput.h"

namespace FindletBackend {

namespace {

// A path as the rows key it: "/messages/dev1/m1", the root "". Keys hold no "/", so the
// paths under a node are those from node + "/" up to node + "0" ("0" follows "/").
std::string RowPath(const Path& path) {
    std::string text;
    for (auto& key : path)
        text += "/" + key;
    return text;
}

// Such values have no leaves and so no rows; Put treats them as a removal. An empty array is not
// blank: it is stored as the leaf "[]".
bool Blank(const Json& j) {
    return j.is_null() || (j.is_object() && j.empty());
}

// Every leaf under a value: objects become paths, anything else is stored as its JSON text.
void Leaves(const std::string& at, const Json& value,
            std::vector<std::pair<std::string, std::string>>& out) {
    if (value.is_object()) {
        for (auto& [key, child] : value.items())
            Leaves(at + "/" + key, child, out);
    } else if (!value.is_null()) {
        out.emplace_back(at, value.dump());
    }
}

// Many rows a statement, so that a large value costs few round trips; the statement's text
// holds only placeholders.
bool InsertLeaves(SqlSession& sql, const std::vector<std::pair<std::string, std::string>>& leaves) {
    // 450 leaves go out as 200, 200 and 50 rows. Equal counts give equal texts, so an engine that
    // caches statements by text sees at most 200 different ones.
    constexpr size_t kRowsPerStatement = 200;
    for (size_t first = 0; first < leaves.size(); first += kRowsPerStatement) {
        size_t count = std::min(kRowsPerStatement, leaves.size() - first);
        std::string text = "INSERT INTO nodes (path, value) VALUES ";
        SqlSession::Params params;
        for (size_t i = 0; i < count; ++i) {
            text += (i ? ", ($" : "($") + std::to_string(2 * i + 1) + ", $" +
                    std::to_string(2 * i + 2) + ")";
            params.push_back(leaves[first + i].first);
            params.push_back(leaves[first + i].second);
        }
        // A path that already has a row takes the new value but keeps its seq, and with it its
        // place in the order ReadNode returns.
        text += " ON CONFLICT (path) DO UPDATE SET value = excluded.value";
        if (!sql.Execute(text, params)) return false;
    }
    return true;
}

// Replaces everything at and under path. The rows of the old value must go first, or members
// missing from the new value would survive beside it.
bool Put(SqlSession& sql, const Path& path, const Json& value) {
    std::string at = RowPath(path);
    // For "/a" the range runs from "/a/" up to "/a0": it takes in "/a/x" but neither "/ab" nor
    // "/a-b". For the root, at is empty and the range from "/" to "0" covers every path below it.
    if (!sql.Execute("DELETE FROM nodes WHERE path = $1 OR (path >= $2 AND path < $3)",
                     {at, at + "/", at + "0"}))
        return false;
    // Returning here leaves the leaves above alone: removing "/a/b" while "/a" holds 5 keeps the
    // 5.
    if (Blank(value)) return true;
    // A leaf above the new value gives way to it.
    std::string ancestor;
    // Writing "/a/b/c" deletes rows at "/a" and "/a/b". The bound stops before the last key, whose
    // row is already gone, and i + 1 avoids an underflow when path is empty.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        ancestor += "/" + path[i];
        if (!sql.Execute("DELETE FROM nodes WHERE path = $1", {ancestor})) return false;
    }
    std::vector<std::pair<std::string, std::string>> leaves;
    Leaves(at, value, leaves);
    return InsertLeaves(sql, leaves);
}

bool Apply(SqlSession& sql, const WriteOp& op) {
    switch (op.kind) {
    case WriteOp::Kind::Put:
        return Put(sql, op.path, op.value);
    case WriteOp::Kind::Delete:
        return Put(sql, op.path, nullptr);
    case WriteOp::Kind::Patch:
        // Refusing anything but an object fails the whole batch, including operations already
        // applied.
        if (!op.value.is_object()) return false;
        // Each member replaces that child as a whole, or removes it when null or {}; children that
        // are not named stay as they are.
        for (auto& [key, value] : op.value.items()) {
            Path child = op.path;
            child.push_back(key);
            if (!Put(sql, child, value)) return false;
        }
        return true;
    }
    return false;
}

// Builds the node from its leaf rows. With no rows the result is a JSON null inside the optional,
// while nullopt stands for a failed query or a value that does not parse.
std::optional<Json> ReadNode(SqlSession& sql, const Path& path) {
    std::string at = RowPath(path);
    // In the order the leaves were first written, as the file store kept its members.
    auto rows = sql.Query("SELECT path, value FROM nodes "
                          "WHERE path = $1 OR (path >= $2 AND path < $3) ORDER BY seq",
                          {at, at + "/", at + "0"});
    if (!rows) return std::nullopt;
    Json node = nullptr;
    for (auto& row : *rows) {
        Json leaf = Json::parse(row[1], nullptr, false);
        if (leaf.is_discarded()) return std::nullopt;
        // A row at the node's own path means that the node is a leaf. This must come before the
        // substr below, which would throw for a path no longer than at.
        if (row[0] == at) return leaf;
        Json* place = &node;
        std::string_view rest = std::string_view(row[0]).substr(at.size() + 1);
        // Walks down one key per round, creating objects on the way. Reading "/a" with the row
        // "/a/b/c", rest is "b/c": the first round steps into "b", the second into "c", where no
        // slash is left and the leaf is placed.
        while (true) {
            if (!place->is_object()) *place = Json::object();
            size_t slash = rest.find('/');
            place = &(*place)[std::string(rest.substr(0, slash))];
            if (slash == std::string_view::npos) break;
            rest = rest.substr(slash + 1);
        }
        *place = std::move(leaf);
    }
    return node;
}

std::vector<Path> PathsOf(const WriteBatch& batch) {
    std::vector<Path> paths;
    for (auto& op : batch)
        paths.push_back(op.path);
    return paths;
}

} // namespace

// Can run at every opening, as each statement leaves an existing table or index alone. The
// uniqueness of path is what ON CONFLICT (path) relies on, and seq numbers rows as they are
// inserted, which gives ReadNode its order.
bool Store::CreateTables(SqlSession& sql) {
    bool sqlite = sql.dialect() == Dialect::SQLite;
    // Paths compare byte by byte, so that a node's paths form one range.
    const char* nodes = sqlite ? "CREATE TABLE IF NOT EXISTS nodes (seq INTEGER PRIMARY KEY, "
                                 "path TEXT NOT NULL UNIQUE, value TEXT NOT NULL)"
                               : "CREATE TABLE IF NOT EXISTS nodes (seq BIGSERIAL, "
                                 "path TEXT COLLATE \"C\" PRIMARY KEY, value TEXT NOT NULL)";
    return sql.Execute(nodes) &&
           sql.Execute("CREATE TABLE IF NOT EXISTS devices (device TEXT PRIMARY KEY, "
                       "owner TEXT NOT NULL)") &&
           sql.Execute("CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, "
                       "uid TEXT NOT NULL, kind TEXT NOT NULL, expires_at BIGINT NOT NULL)") &&
           sql.Execute("CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions (expires_at)") &&
           sql.Execute("CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, "
                       "value TEXT NOT NULL)");
}

std::optional<Json> Store::Get(const Path& path) {
    std::optional<Json> node;
    // The bool tests whether the optional holds a value, not the value itself, so a node that does
    // not exist still counts as a successful read.
    if (!WithReader([&](SqlSession& sql) { return bool(node = ReadNode(sql, path)); }))
        return std::nullopt;
    return node;
}

std::optional<std::vector<std::string>> Store::ChildKeys(const Path& path) {
    std::string at = RowPath(path);
    std::vector<std::string> keys;
    bool read = WithReader([&](SqlSession& sql) {
        auto rows = sql.Query("SELECT path FROM nodes WHERE path >= $1 AND path < $2 ORDER BY path",
                              {at + "/", at + "0"});
        if (!rows) return false;
        for (auto& row : *rows) {
            std::string_view rest = std::string_view(row[0]).substr(at.size() + 1);
            std::string_view key = rest.substr(0, rest.find('/'));
            // Sorting by path puts all rows of one child next to each other, so comparing with the
            // last key is enough to drop repeats: "/n/a/x", "/n/a/y" and "/n/b" give "a" and "b".
            // A leaf or a missing node gives an empty list.
            if (keys.empty() || keys.back() != key) keys.emplace_back(key);
        }
        return true;
    });
    if (!read) return std::nullopt;
    return keys;
}

bool Store::Write(const WriteBatch& batch) {
    return Transaction(batch, nullptr);
}

// Applies the batch before work runs, so work's queries see the changed tree. Only the batch's
// paths are passed as locks; tree rows that work touches by itself are not announced to the
// engine.
bool Store::Transaction(const WriteBatch& batch, const std::function<bool(SqlSession&)>& work) {
    return WithWriter(PathsOf(batch), [&](SqlSession& sql) {
        for (auto& op : batch)
            if (!Apply(sql, op)) return false;
        return !work || work(sql);
    });
}

bool Store::Read(const std::function<bool(SqlSession&)>& work) {
    return WithReader(work);
}

// Returns whoever owns the device in the end, which may be a user other than uid; the caller has
// to compare.
std::optional<std::string> Store::ClaimDevice(const std::string& device, const std::string& uid) {
    // Most requests come from a device already bound: a read answers them.
    std::optional<std::string> owner;
    bool read = WithReader([&](SqlSession& sql) {
        auto rows = sql.Query("SELECT owner FROM devices WHERE device = $1", {device});
        if (rows && !rows->empty()) owner = (*rows)[0][0];
        return rows.has_value();
    });
    if (!read) return std::nullopt;
    // An empty owner marks a device known from the import but not yet bound, so it goes on to the
    // write.
    if (owner && !owner->empty()) return owner;
    Path messages{"messages", device};
    // Everything is decided again inside the transaction, since another request may have bound the
    // device after the read. The gifts' node is locked as well, although it is only read here.
    bool written = WithWriter({messages, {"new_device_messages"}}, [&](SqlSession& sql) {
        // RETURNING yields a row only when the insert took place, which tells a new device from a
        // known one.
        auto inserted = sql.Query("INSERT INTO devices (device, owner) VALUES ($1, $2) "
                                  "ON CONFLICT (device) DO NOTHING RETURNING device",
                                  {device, uid});
        if (!inserted) return false;
        if (inserted->empty()) {
            // Known already: gifted by the file store before it had owners, or bound by
            // another server process a moment ago.
            if (!sql.Execute("UPDATE devices SET owner = $2 WHERE device = $1 AND owner = ''",
                             {device, uid}))
                return false;
        } else {
            // Only a device inserted just now gets the gifts, so a known one cannot receive them
            // twice. Each is put under its own id, beside other messages of the device.
            auto gifts = ReadNode(sql, {"new_device_messages"});
            if (!gifts) return false;
            if (gifts->is_object())
                for (auto& [id, message] : gifts->items()) {
                    Path at = messages;
                    at.push_back(id);
                    if (!Put(sql, at, message)) return false;
                }
        }
        auto rows = sql.Query("SELECT owner FROM devices WHERE device = $1", {device});
        if (!rows || rows->empty()) return false;
        owner = (*rows)[0][0];
        return true;
    });
    // owner may be set although the commit failed, so it counts only when the write succeeded.
    return written ? owner : std::nullopt;
}

// Saves all the tokens or none: a hash that is already there breaks the primary key and fails the
// whole call. The empty lock list fits, as no tree path is written.
bool Store::SaveTokens(const std::vector<TokenRecord>& tokens) {
    return WithWriter({}, [&](SqlSession& sql) {
        for (auto& t : tokens)
            if (!sql.Execute("INSERT INTO sessions (token_hash, uid, kind, expires_at) "
                             "VALUES ($1, $2, $3, $4)",
                             {t.hash, t.uid, t.kind, std::to_string(t.expiresAt)}))
                return false;
        return true;
    });
}

std::optional<std::string> Store::TokenUser(const std::string& hash, const std::string& kind,
                                            long long now) {
    std::string uid;
    bool ok = WithReader([&](SqlSession& sql) {
        // A token whose expires_at equals now has expired, matching the <= in ForgetExpiredTokens.
        // The column is BIGINT, so the time bound as text is compared as a number.
        auto rows = sql.Query("SELECT uid FROM sessions WHERE token_hash = $1 AND kind = $2 "
                              "AND expires_at > $3",
                              {hash, kind, std::to_string(now)});
        if (rows && !rows->empty()) uid = (*rows)[0][0];
        return rows.has_value();
    });
    return ok ? std::optional(uid) : std::nullopt;
}

bool Store::ExtendToken(const std::string& hash, long long expiresAt) {
    return WithWriter({}, [&](SqlSession& sql) {
        // Also succeeds when no row has this hash, because Execute reports only whether the
        // statement ran.
        return sql.Execute("UPDATE sessions SET expires_at = $2 WHERE token_hash = $1",
                           {hash, std::to_string(expiresAt)});
    });
}

bool Store::ForgetExpiredTokens(long long now) {
    return WithWriter({}, [&](SqlSession& sql) {
        return sql.Execute("DELETE FROM sessions WHERE expires_at <= $1", {std::to_string(now)});
    });
}

bool Store::ImportTreeFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The file is read and parsed before the transaction, so a slow or faulty file holds no write
    // lock. It must therefore be readable even when it was taken in before.
    auto tree = ParseTreeFile(text.str(), error);
    if (!tree) {
        error = file + ": " + error;
        return false;
    }
    // The list holds one empty path, the root, as the whole tree is replaced; a plain {} would
    // name no path at all.
    return WithWriter({{}}, [&](SqlSession& sql) {
        auto done = sql.Query("SELECT value FROM meta WHERE name = 'imported'");
        if (!done) return false;
        if (!done->empty()) return true; // taken in before
        if (!Put(sql, {}, tree->tree)) return false;
        // Comes after the root, whose Put deletes every row of the tree and would take the gifts
        // with it.
        if (!Put(sql, {"new_device_messages"}, tree->newDeviceMessages)) return false;
        // Entered without an owner, these devices are later bound by ClaimDevice's UPDATE branch,
        // which hands out no gifts. A device that already has a row keeps its owner.
        for (auto& device : tree->giftedDevices)
            if (!sql.Execute("INSERT INTO devices (device, owner) VALUES ($1, '') "
                             "ON CONFLICT (device) DO NOTHING",
                             {device}))
                return false;
        // The marker commits together with the data, so an import that fails halfway leaves
        // neither and can be repeated. Its name does not depend on the file: once it is set, a
        // different file is not taken in either.
        return sql.Execute("INSERT INTO meta (name, value) VALUES ('imported', $1)", {file});
    });
}

} // namespace FindletBackend
