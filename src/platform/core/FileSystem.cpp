#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/core/CoreState.h"
#include "platform/core/FileCommits.h"

namespace Platform {

namespace {
// A write goes to NAME + kTempMarker + the writer's process id, then is renamed to NAME.
constexpr std::string_view kTempMarker = ".tmp";
constexpr std::string_view kBackupEnding = ".damaged";

std::string TempPathFor(const std::string& path) {
    // Unique per process, so that two writers never share one.
    return path + std::string(kTempMarker) + std::to_string(::getpid());
}

// Matches what TempPathFor makes by stripping the trailing digits: "save.json.tmp4321" leaves
// "save.json.tmp" and passes. "save.tmp" fails for want of digits, and ".tmp4321" because no file
// name stands before the marker.
bool IsTempName(std::string_view name) {
    size_t digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits] >= '0' &&
           name[name.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0) return false;
    name.remove_suffix(digits);
    return name.size() > kTempMarker.size() && name.ends_with(kTempMarker);
}

struct SimulatedFailure {
    std::mutex mutex;
    std::string path;
    int error = 0;
};
SimulatedFailure& Simulated() {
    static SimulatedFailure s;
    return s;
}

// Free space as tests set it; none: the folder's own.
std::atomic<int64_t> simulatedFreeBytes{-1};

// The bytes still free in the folder that holds path; unknown counts as plenty.
uint64_t FreeBytesNear(const std::string& path) {
    if (int64_t simulated = simulatedFreeBytes.load(); simulated >= 0) return uint64_t(simulated);
    struct statvfs fs {};
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) return UINT64_MAX;
    return uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
}

// write may take fewer bytes than asked, so the rest is offered again: of 10 bytes, a return of 4
// leaves 6 for the next round. On failure errno is left for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// "/data/save" gives "/data", "/save" gives "/", and a bare "save" gives ".".
std::string ParentFolder(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the temporary file afresh: never through a link or over something already there.
// The mode is set at creation, so a private file is never readable by others, not even briefly.
int CreateTemp(const std::string& temp, mode_t mode) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), kFlags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0)
        fd = ::open(temp.c_str(), kFlags, mode);
    return fd;
}
} // namespace

const std::string& FileSystem::DataFolder() {
    return Core::Paths().data;
}

std::string FileSystem::DataPath(std::string_view fileName) {
    return DataFolder() + "/" + std::string(fileName);
}

void FileSystem::OpenDataFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("Cannot create the data folder " + folder + ": " + ec.message());
        return;
    }
    // Nothing writes before the folder is opened, so every temporary file here is a leftover
    // of a write that never finished.
    int removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec, so that an entry that cannot be examined does not end the sweep.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (IsTempName(it->path().filename().string()) && ::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) +
                  " temporary files of unfinished writes from " + folder);
}

FileSystem::ReadResult FileSystem::Read(const std::string& path, size_t limit) {
    ReadResult result;
    auto fail = [&result](std::string error) {
        result.status = ReadResult::Status::Failed;
        result.error = std::move(error);
        return result;
    };
    {
        auto& simulated = Simulated();
        std::lock_guard lock(simulated.mutex);
        if (!simulated.path.empty() && simulated.path == path)
            return fail(std::strerror(simulated.error));
    }
    // Non-blocking, so that a pipe in the file's place cannot hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        return fail(std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    result.bytes.reserve(std::min(size_t(st.st_size), limit));
    char buffer[65536];
    for (;;) {
        if (result.bytes.size() >= limit) {
            result.tooLarge = ::read(fd, buffer, 1) > 0;
            break;
        }
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - result.bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            result.bytes.clear();
            return fail(std::strerror(error));
        }
        if (n == 0) break;
        result.bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    result.status = ReadResult::Status::Ok;
    return result;
}

std::optional<std::string> FileSystem::ReadFile(const std::string& path) {
    auto result = Read(path);
    if (!result.ok()) return std::nullopt;
    return std::move(result.bytes);
}

bool FileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes, Readers readers) {
    // A rename would replace a link, a device node or a folder's entry itself, not write a file.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Log::Error("Cannot write " + path + ": it exists and is not a regular file");
        return false;
    }
    std::string temp = TempPathFor(path);
    int fd = CreateTemp(temp, readers == Readers::OwnerOnly ? 0600 : 0644);
    if (fd < 0) {
        Log::Error("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder's entry is on disk.
    int dir = ::open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Core::NotifyFileCommitted({path, Core::FileChange::Written, bytes});
    return true;
}

bool FileSystem::AppendToLog(const std::string& path, std::string_view text, size_t limit) {
    text = text.substr(0, limit);
    // A log never takes the last space of the folder: the player's record needs it more.
    if (FreeBytesNear(path) < kLogReserve + text.size()) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
        if (size_t(st.st_size) + text.size() > limit) {
            std::filesystem::path previous(path);
            previous.replace_extension(".old" + previous.extension().string());
            ::rename(path.c_str(), previous.c_str());
        }
    }
    // No following a link planted meanwhile, no waiting on a pipe, and only ever a plain file.
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && WriteAll(fd, text);
    ok = ::close(fd) == 0 && ok;
    if (ok) Core::NotifyFileCommitted({path, Core::FileChange::Appended, {}});
    return ok;
}

std::optional<std::string> FileSystem::KeepBackup(const std::string& path, std::string_view bytes) {
    // A later backup of the same path replaces this one, and bytes past kBackupLimit are dropped.
    std::string backup = path + std::string(kBackupEnding);
    if (!WriteFileAtomic(backup, bytes.substr(0, kBackupLimit))) return std::nullopt;
    return backup;
}

bool FileSystem::Exists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a plain file counts as existing here although
    // WriteFileAtomic refuses to write over it.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return false;
    Core::NotifyFileCommitted({path, Core::FileChange::Removed, {}});
    return true;
}

void FileSystem::SimulateFreeSpace(int64_t bytes) {
    simulatedFreeBytes = bytes;
}

// Holds one path at a time, compared with Read's argument as exact text; an empty path turns the
// simulation off.
void FileSystem::SimulateReadFailure(std::string path, int error) {
    auto& simulated = Simulated();
    std::lock_guard lock(simulated.mutex);
    simulated.path = std::move(path);
    simulated.error = error;
}

namespace Core {

namespace {
struct CommitObserver {
    std::mutex mutex;
    FileCommitObserver observer;
};
CommitObserver& Observer() {
    static CommitObserver observer;
    return observer;
}
} // namespace

void SetFileCommitObserver(FileCommitObserver observer) {
    std::lock_guard lock(Observer().mutex);
    Observer().observer = std::move(observer);
}

void NotifyFileCommitted(const FileCommit& commit) {
    FileCommitObserver observer;
    {
        std::lock_guard lock(Observer().mutex);
        observer = Observer().observer;
    }
    if (observer) observer(commit);
}

} // namespace Core

} // namespace Platform
