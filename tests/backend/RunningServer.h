#pragma once
// The backend server inside the test's own process: a fresh data folder, a free port on
// 127.0.0.1, stopped and removed when the test ends.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "BackendServer.h"

class RunningServer {
public:
    explicit RunningServer(FindletBackend::ServerOptions options = {}) {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("findlet-backend-test-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(folder_);
        std::string error;
        if (!tree_.Open((folder_ / "tree.json").string(), {}, error)) return;
        server_ = std::make_unique<FindletBackend::BackendServer>(tree_, std::move(options));
        port_ = server_->Bind(0);
        if (port_ > 0) thread_ = std::thread([this] { server_->Run(); });
    }
    ~RunningServer() {
        if (thread_.joinable()) {
            server_->Stop();
            thread_.join();
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    int Port() const { return port_; } // -1 when the server did not start
    httplib::Client Client() const { return httplib::Client("127.0.0.1", port_); }

private:
    static inline int count_ = 0;
    std::filesystem::path folder_;
    FindletBackend::DatabaseTree tree_;
    std::unique_ptr<FindletBackend::BackendServer> server_;
    int port_ = -1;
    std::thread thread_;
};
