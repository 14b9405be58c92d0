#pragma once
// The store in one SQLite file (WAL): one writer at a time, readers on connections of their
// own that never wait for it. A write is acknowledged once it is in the write-ahead log, which
// a killed process keeps.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Store.h"

struct sqlite3;

namespace FindletBackend {

class SqliteConnection;

class SqliteStore : public Store {
public:
    // nullptr with a reason when the file cannot be opened as a database.
    static std::unique_ptr<SqliteStore> Open(const std::string& file, std::string& error);
    ~SqliteStore() override;
    Dialect dialect() const override { return Dialect::SQLite; }

protected:
    bool WithWriter(const std::vector<Path>& locks,
                    const std::function<bool(SqlSession&)>& work) override;
    bool WithReader(const std::function<bool(SqlSession&)>& work) override;

private:
    explicit SqliteStore(std::string file);
    std::unique_ptr<SqliteConnection> Connect(std::string& error);

    std::string file_;
    std::mutex writerMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
};

} // namespace FindletBackend
