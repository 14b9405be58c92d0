#pragma once
// The store in PostgreSQL, for several server processes on one database: a pool of
// connections; a write takes transaction locks on the paths it writes (shared on each node
// above, exclusive on the node itself), so writes of one subtree follow each other and writes
// of separate subtrees run side by side, in any number of processes.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Store.h"

namespace FindletBackend {

class PostgresConnection;

class PostgresStore : public Store {
public:
    static constexpr size_t kMaxConnections = 64;

    // url: "postgresql://..." in libpq's form. nullptr with a reason when it cannot connect.
    static std::unique_ptr<PostgresStore> Open(const std::string& url, std::string& error);
    ~PostgresStore() override;
    Dialect dialect() const override { return Dialect::PostgreSQL; }

protected:
    bool WithWriter(const std::vector<Path>& locks,
                    const std::function<bool(SqlSession&)>& work) override;
    bool WithReader(const std::function<bool(SqlSession&)>& work) override;

private:
    explicit PostgresStore(std::string url);
    std::unique_ptr<PostgresConnection> Borrow();
    void Return(std::unique_ptr<PostgresConnection> connection);

    std::string url_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
    size_t open_ = 0;
};

} // namespace FindletBackend
