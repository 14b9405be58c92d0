#pragma once
// The operators' routes under /admin/: the page with the game's numbers, and a JSON API that
// the page and findlet-admin use to read the numbers and the devices, send gift messages to one
// device or to all of them, and list, add and end connect rewards. Every route but the page's
// code and style asks for the admin key first.

#include <string>

#include "ArrivalStore.h"
#include "BackendServer.h"

namespace FindletOps {

class AdminRoutes : public FindletBackend::RouteModule {
public:
    AdminRoutes(FindletBackend::Store& store, FindletBackend::AdminAuth& admin,
                ArrivalStore& arrivals)
        : store_(store), admin_(admin), arrivals_(arrivals) {}

    void Register(httplib::Server& server) override;
    void OnAnalyticsBatch(const Json& batch) override;
    void OnErrorReport(const std::string& body) override;

private:
    FindletBackend::Store& store_;
    FindletBackend::AdminAuth& admin_;
    ArrivalStore& arrivals_;
};

} // namespace FindletOps
