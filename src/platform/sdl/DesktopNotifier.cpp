/*
 * Opens libnotify, looks up the six functions it needs and keeps them in a table that is stored
 * only once loading, binding and initialisation have all succeeded. That one pointer is the whole
 * state: showing a reminder and shutting down both do nothing when it is null.
 */
#include "platform/sdl/DesktopNotifier.h"

#include <dlfcn.h>

#include <libnotify/notify.h>

#include "platform/Log.h"

namespace Platform::Sdl {

// The entry points taken from the library, typed by its own header.
struct DesktopNotifier::Library {
    void* handle = nullptr;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) create = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) freeError = nullptr;
};

namespace {
// F is deduced from the field passed in, so the untyped address gets the signature declared in the
// header.
template <class F> bool Bind(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}
} // namespace

DesktopNotifier::DesktopNotifier() {
    void* handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Log::Info("[Notifications] libnotify is not installed: reminders go to the log");
        return;
    }
    auto* lib = new Library{handle};
    // g_object_unref and g_error_free come from GLib, which libnotify loads.
    bool bound =
        Bind(handle, "notify_init", lib->init) && Bind(handle, "notify_uninit", lib->uninit) &&
        Bind(handle, "notify_notification_new", lib->create) &&
        Bind(handle, "notify_notification_show", lib->show) &&
        Bind(handle, "g_object_unref", lib->unref) && Bind(handle, "g_error_free", lib->freeError);
    // The order matters: init may still be null unless every name was bound.
    if (!bound || !lib->init("Findlet")) {
        Log::Warning("[Notifications] libnotify could not start: reminders go to the log");
        dlclose(handle);
        delete lib;
        return;
    }
    library_ = lib;
}

DesktopNotifier::~DesktopNotifier() {
    if (!library_) return;
    // Must run before dlclose, which may unmap the code that these pointers lead to.
    library_->uninit();
    dlclose(library_->handle);
    delete library_;
}

bool DesktopNotifier::Show(const std::string& title, const std::string& body) {
    if (!library_) return false;
    NotifyNotification* note = library_->create(title.c_str(), body.c_str(), nullptr);
    if (!note) return false;
    GError* error = nullptr;
    bool shown = library_->show(note, &error);
    if (error) {
        Log::Warning(std::string("[Notifications] The desktop did not show a reminder: ") +
                     error->message);
        // Freed only after the message is logged, as the text belongs to the error object.
        library_->freeError(error);
    }
    // Gives back the reference that create returned, whether or not the reminder was shown.
    library_->unref(note);
    return shown;
}

} // namespace Platform::Sdl
