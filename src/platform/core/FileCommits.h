#pragma once
// Where a frontend learns that a file of the data folder changed. On the desktop an fsync makes
// a write durable; in the browser the files live in memory until they are copied to the page's
// persistent storage, which the web frontend starts when it hears of a change.

#include <functional>
#include <string>

namespace Platform::Core {

using FileCommitObserver = std::function<void(const std::string& path)>;

// Replaces the observer; an empty one ends it. Runs on the thread that wrote the file.
void SetFileCommitObserver(FileCommitObserver observer);

// Called by the file system after a write, an append or a removal that took effect.
void NotifyFileCommitted(const std::string& path);

} // namespace Platform::Core
