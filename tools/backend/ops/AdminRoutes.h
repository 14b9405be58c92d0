#pragma once
// The operators' routes under /admin/: the page with the game's numbers, and a JSON API that
// the page and findlet-admin use to read the numbers and the devices, send gift messages to one
// device or to all of them, and list, add and end connect rewards. Every route but the page's
// code and style asks the admin gate first.

#include <string>

#include "AdminGate.h"
#include "ArrivalLog.h"
#include "BackendServer.h"

namespace FindletOps {

class AdminRoutes : public FindletBackend::ServerModule {
public:
    AdminRoutes(AdminGate& gate, ArrivalLog& arrivals) : gate_(gate), arrivals_(arrivals) {}

    void AddRoutes(httplib::Server& server, FindletBackend::DatabaseTree& tree) override;
    void OnAnalyticsBatch(const Json& batch) override;
    void OnErrorReport(const std::string& body) override;

private:
    AdminGate& gate_;
    ArrivalLog& arrivals_;
};

} // namespace FindletOps
