#pragma once
// Files of the player's persistent data folder. Every write is atomic (temporary file in the
// same folder, flushed and fsynced, renamed over the old one, folder fsynced), so a crash leaves
// either the old content or the new one.

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class FileSystem {
public:
    static const std::string& DataFolder(); // no trailing slash
    static std::string DataPath(std::string_view fileName); // DataFolder() + "/" + fileName

    static std::optional<std::string> ReadFile(const std::string& path);
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes);
    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path);
};

} // namespace Platform
