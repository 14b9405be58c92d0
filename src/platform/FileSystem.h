#pragma once
// Files of the player's persistent data folder. Every write is atomic (temporary file in the
// same folder, flushed and fsynced, renamed over the old one, folder fsynced), so a crash leaves
// either the old content or the new one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class FileSystem {
public:
    // What reading a file found. A file that exists but cannot be read is not a missing one:
    // its owner's data may be sound, so a caller must not replace it blind.
    struct ReadResult {
        enum class Status { Ok, Missing, Failed };
        Status status = Status::Missing;
        std::string bytes;     // the content when Ok
        std::string error;     // why, when Failed ("Permission denied")
        bool tooLarge = false; // Ok, but the file is longer than the limit: bytes are its start
        bool ok() const { return status == Status::Ok; }
    };

    static const std::string& DataFolder();                 // no trailing slash
    static std::string DataPath(std::string_view fileName); // DataFolder() + "/" + fileName

    // Creates the data folder when needed and removes the temporary files that writes killed
    // midway left there; only names of the writer's own pattern are touched.
    static void OpenDataFolder(const std::string& folder);

    // Reads at most limit bytes: a longer file is not read whole (tooLarge, with its start).
    static ReadResult Read(const std::string& path, size_t limit = SIZE_MAX);
    // The content, or nullopt when the file is missing or unreadable.
    static std::optional<std::string> ReadFile(const std::string& path);
    // Who may read a written file besides its owner, where the platform has modes.
    enum class Readers { Anyone, OwnerOnly };
    // Refuses, with an error naming the path, a path that exists and is not a regular file.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                                Readers readers = Readers::Anyone);
    // Keeps the bytes of a damaged file as its one backup (path + ".damaged", replacing an
    // older backup, at most kBackupLimit bytes); the backup's path, or nullopt when it could
    // not be written.
    static std::optional<std::string> KeepBackup(const std::string& path, std::string_view bytes);
    static constexpr size_t kBackupLimit = 1 << 20;

    // Appends text to a log file that keeps at most limit bytes: past it the file becomes the
    // previous log (NAME.old.EXT, replacing an older one) and a new one starts; a text longer
    // than the limit is cut to it. Refuses a path that exists and is not a regular file. Logs
    // nothing itself, since the crash log is written through it.
    // Appends nothing, returning false, when the folder would then have less than kLogReserve
    // bytes free.
    static bool AppendToLog(const std::string& path, std::string_view text, size_t limit);
    static constexpr size_t kLogReserve = 1 << 20;

    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path);

    // Makes every Read of that path fail with the errno value given, as for a file the user
    // may not read; an empty path ends it. Tests run as root, which no mode bits stop.
    static void SimulateReadFailure(std::string path, int error);
    // Makes the data folder report this many free bytes to the logs; a negative value ends it.
    static void SimulateFreeSpace(int64_t bytes);
};

} // namespace Platform
