#pragma once
// The device as a browser shows it: the page's preferred language, reachability as the browser
// reports it, addresses opened in a new tab, and reminders as the browser's notifications
// where the player allowed them (otherwise they go to the log, as on a desktop without a
// notification service).

#include "platform/core/NotificationStore.h"
#include "platform/core/Services.h"

namespace Platform::Web {

class BrowserDevice : public Core::DeviceServices {
public:
    DeviceLocale SystemLocale() override;
    bool IsNetworkReachable() override;
    void OpenURL(const std::string& url) override; // the scheme is checked already
};

class BrowserNotifier : public Core::NotificationPresenter {
public:
    bool Show(const std::string& title, const std::string& body) override;
};

// "en-US" → {"en", "US"}; "zh-Hant-TW" → {"zh", "Hant"}; a tag without a region keeps it empty.
DeviceLocale ParseLanguageTag(const std::string& tag);

} // namespace Platform::Web
