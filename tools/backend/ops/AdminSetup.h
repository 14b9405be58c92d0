#pragma once
// The server's operator settings (how long and how much of what devices send is kept) and the
// admin routes, attached to a server.

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "AdminRoutes.h"

namespace FindletOps {

class AdminSetup {
public:
    void AddOptions(CLI::App& app);
    // Opens the kept arrivals in the server's store and adds the routes. False with a reason.
    bool Attach(FindletBackend::BackendServer& server, std::string& error);

private:
    int keepDays_ = 90;
    int keepMiB_ = 256;
    std::unique_ptr<ArrivalStore> arrivals_;
};

} // namespace FindletOps
