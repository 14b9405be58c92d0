#include "PostgresStore.h"
#include "SqliteStore.h"

namespace FindletBackend {

std::unique_ptr<Store> OpenStore(const std::string& database, std::string& error) {
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return PostgresStore::Open(database, error);
    return SqliteStore::Open(database, error);
}

} // namespace FindletBackend
