#pragma once
// The backend server inside the test's own process, on a free port on 127.0.0.1, with a fresh
// store: a SQLite file in a folder of its own, or a database of its own on the tests'
// PostgreSQL server (started by ctest, tests/backend/postgres.sh; its socket folder is in
// FINDLET_TEST_POSTGRES). Everything is stopped and removed when the test ends.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include "BackendServer.h"

enum class StoreKind { SQLite, PostgreSQL };

inline std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::SQLite ? "SQLite" : "PostgreSQL";
}

// The admin key of every test server.
inline const std::string kTestAdminKey = "test-admin-key-0123456789abcdef";

// A database on the tests' PostgreSQL server, dropped again at the end.
class TestDatabase {
public:
    TestDatabase() {
        const char* socket = std::getenv("FINDLET_TEST_POSTGRES");
        if (!socket || !*socket) return;
        host_ = socket;
        name_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(++count_);
        ok_ = Run("CREATE DATABASE " + name_);
    }
    ~TestDatabase() {
        if (ok_) Run("DROP DATABASE " + name_ + " WITH (FORCE)");
    }
    bool ok() const { return ok_; }
    std::string Url() const {
        return "postgresql:///" + name_ + "?host=" + host_ + "&user=findlet";
    }

private:
    bool Run(const std::string& sql) {
        PGconn* c = PQconnectdb(("postgresql:///postgres?host=" + host_ + "&user=findlet").c_str());
        bool done = false;
        if (PQstatus(c) == CONNECTION_OK) {
            PGresult* r = PQexec(c, sql.c_str());
            done = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!done) ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
            PQclear(r);
        } else {
            ADD_FAILURE() << "the tests' PostgreSQL server: " << PQerrorMessage(c);
        }
        PQfinish(c);
        return done;
    }
    static inline int count_ = 0;
    std::string host_, name_;
    bool ok_ = false;
};

class RunningServer {
public:
    // addModules: registers further route modules on each server started (restarts too).
    using AddModules = std::function<void(FindletBackend::BackendServer&)>;
    explicit RunningServer(StoreKind kind = StoreKind::SQLite,
                           FindletBackend::ServerOptions options = {}, AddModules addModules = {})
        : admin_(kTestAdminKey), addModules_(std::move(addModules)) {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("findlet-backend-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(folder_);
        if (kind == StoreKind::PostgreSQL) {
            database_ = std::make_unique<TestDatabase>();
            if (!database_->ok()) {
                ADD_FAILURE() << "no PostgreSQL database for the test (FINDLET_TEST_POSTGRES "
                                 "names the tests' server, which ctest starts)";
                return;
            }
            url_ = database_->Url();
        } else {
            url_ = (folder_ / "tree.sqlite").string();
        }
        Start(options);
    }
    ~RunningServer() {
        StopServer();
        store_.reset();
        database_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    // A restart on the same store, as after a crash of the process.
    void Restart(FindletBackend::ServerOptions options = {}) {
        StopServer();
        store_.reset();
        Start(options);
    }

    int Port() const { return port_; } // -1 when the server did not start
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(std::chrono::seconds(20));
        return client;
    }
    FindletBackend::Store& store() { return *store_; }
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& StoreUrl() const { return url_; }

private:
    void Start(const FindletBackend::ServerOptions& options) {
        std::string error;
        store_ = FindletBackend::OpenStore(url_, error);
        if (!store_) {
            ADD_FAILURE() << error;
            return;
        }
        server_ = std::make_unique<FindletBackend::BackendServer>(*store_, admin_, options);
        if (addModules_) addModules_(*server_);
        port_ = server_->Bind(0);
        if (port_ <= 0) return;
        thread_ = std::thread([this] { server_->Run(); });
        // A stop before the listener runs would go unseen.
        while (!server_->Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void StopServer() {
        if (thread_.joinable()) {
            server_->Stop();
            thread_.join();
        }
        server_.reset();
        port_ = -1;
    }

    static inline int count_ = 0;
    std::filesystem::path folder_;
    std::unique_ptr<TestDatabase> database_;
    std::string url_;
    FindletBackend::AdminAuth admin_;
    AddModules addModules_;
    std::unique_ptr<FindletBackend::Store> store_;
    std::unique_ptr<FindletBackend::BackendServer> server_;
    int port_ = -1;
    std::thread thread_;
};
