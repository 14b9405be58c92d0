#pragma once
// The server's operator settings (the admin key, where and how long arrivals are kept) and the
// admin routes they make, attached to a server.

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "AdminRoutes.h"

namespace FindletOps {

class AdminSetup {
public:
    void AddOptions(CLI::App& app);
    // Reads the key and the kept arrivals and adds the routes. False with a reason.
    bool Attach(FindletBackend::BackendServer& server, const std::string& dataFile,
                std::string& error);

private:
    std::string keyFile_, arrivalsFile_;
    int keepDays_ = 90;
    int keepMiB_ = 256;
    std::unique_ptr<AdminGate> gate_;
    ArrivalLog arrivals_;
    std::unique_ptr<AdminRoutes> routes_;
};

} // namespace FindletOps
