#pragma once
// Shows due reminders through the desktop's notification service with libnotify. The library
// is opened at run time, so the game also runs where it is not installed; where it is missing
// or no notification daemon answers, Show is false and the reminder goes to the log instead.

#include "platform/core/NotificationStore.h"

namespace Platform::Sdl {

class DesktopNotifier : public Core::NotificationPresenter {
public:
    DesktopNotifier();
    ~DesktopNotifier() override;
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool Show(const std::string& title, const std::string& body) override;

private:
    struct Library;
    Library* library_ = nullptr; // null when libnotify could not be opened
};

} // namespace Platform::Sdl
