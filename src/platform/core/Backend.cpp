#include "platform/Backend.h"

#include "platform/BuildSettings.h"
#include "platform/MainThread.h"

namespace Platform {

// Until the desktop has a backend client, the check answers what the command line chose
// (--backend available), and unavailable otherwise. The answer comes with the next frame, as
// the backend's own threads would hand it over.
void Backend::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = BuildSettings::Backend() == "available"
                                  ? DependencyStatus::Available
                                  : DependencyStatus::UnavailableOther;
    MainThread::Post([done = std::move(done), status] {
        if (done) done(status);
    });
}

std::string_view Backend::StatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
        return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

} // namespace Platform
