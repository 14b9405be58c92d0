/*
 * Turns a resource path into a file below the resources root by probing for it with one ending
 * after another. Text loading, the existence test and the file lookup share that search and differ
 * in the endings they pass. Nothing is cached, so each call probes again.
 */
#include "platform/Resources.h"

#include <array>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/core/CoreState.h"

namespace Platform {

namespace {
// Endings tried, in order, for a resource path without one.
constexpr std::array<std::string_view, 4> kTextEndings{".json", ".txt", ".bytes", ""};
constexpr std::array<std::string_view, 9> kAllEndings{".json", ".txt", ".bytes", ".png",
                                                      ".wav",  ".ogg", ".ttf",   ".ttc", ""};

template <size_t N>
std::optional<std::string> Locate(std::string_view path,
                                  const std::array<std::string_view, N>& endings) {
    if (path.empty()) return std::nullopt;
    std::string base = Core::Paths().resources + "/" + std::string(path);
    for (auto ending : endings) {
        std::string file = base + std::string(ending);
        // The first hit wins: with a.json and a.txt both present, "a" gives a.json.
        if (FileSystem::Exists(file)) return file;
    }
    return std::nullopt;
}
} // namespace

const std::string& Resources::Root() { return Core::Paths().resources; }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Locate(path, kTextEndings);
    if (!file) {
        Log::Warning("Resource not found: " + std::string(path));
        return std::nullopt;
    }
    return FileSystem::ReadFile(*file);
}

// Tries text endings only: if just logo.png is there, "logo" is false here, yet FindFile returns
// it.
bool Resources::Exists(std::string_view path) { return Locate(path, kTextEndings).has_value(); }

std::optional<std::string> Resources::FindFile(std::string_view path) {
    return Locate(path, kAllEndings);
}

} // namespace Platform
