/*
 * Turns the two command-line settings into the store's limits and adds the admin routes; the
 * options must be parsed before Attach, which reads them once.
 */
#include "AdminSetup.h"

namespace FindletOps {

void AdminSetup::AddOptions(CLI::App& app) {
    app.add_option("--keep-days", keepDays_,
                   "Days that analytics events and error reports are kept (90)")
        ->check(CLI::Range(1, 3650));
    app.add_option("--keep-mib", keepMiB_,
                   "MiB of analytics events and error reports kept at most, oldest dropped first "
                   "(256)")
        ->check(CLI::Range(1, 65536));
}

bool AdminSetup::Attach(FindletBackend::BackendServer& server, std::string& error) {
    ArrivalLimits limits;
    limits.maxAgeSeconds = keepDays_ * 24LL * 60 * 60;
    // Widened before the shift: 65536 MiB is 2^36 bytes, more than an int holds.
    limits.maxBytes = size_t(keepMiB_) << 20;
    arrivals_ = std::make_unique<ArrivalStore>(server.store(), limits);
    if (!arrivals_->Open(error)) return false;
    // The routes keep a reference to arrivals_, so this object must outlive them.
    server.AddModule(std::make_unique<AdminRoutes>(server.store(), server.admin(), *arrivals_));
    return true;
}

} // namespace FindletOps
