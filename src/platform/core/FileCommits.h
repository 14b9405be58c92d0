#pragma once
// Where a frontend learns that a file of the data folder changed. On the desktop an fsync makes
// a write durable; in the browser the files live in memory until they are copied to the page's
// persistent storage, which the web frontend starts when it hears of a change.

#include <functional>
#include <string>
#include <string_view>

namespace Platform::Core {

enum class FileChange { Written, Appended, Removed };

struct FileCommit {
    const std::string& path;
    FileChange change;
    std::string_view bytes; // the file's whole new content when Written, else empty
};

using FileCommitObserver = std::function<void(const FileCommit& commit)>;

// Replaces the observer; an empty one ends it. Runs on the thread that wrote the file, before
// the write returns.
void SetFileCommitObserver(FileCommitObserver observer);

// Called by the file system after a write, an append or a removal that took effect.
void NotifyFileCommitted(const FileCommit& commit);

} // namespace Platform::Core
