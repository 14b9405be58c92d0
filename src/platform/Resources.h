#pragma once
// Read-only game resources, addressed by their path inside the resource folder without the
// extension ("text/statics/versions", "sound/sfx/drum_2"); the loader tries the known endings.

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Resources {
public:
    static const std::string& Root();

    // The text of a resource; a missing one is logged as a warning and gives nullopt.
    static std::optional<std::string> LoadText(std::string_view path);
    // Whether a text resource exists, without logging.
    static bool Exists(std::string_view path);
    // The file behind a binary resource (audio, picture, font) for the frontends' loaders;
    // nullopt, without logging, when none exists.
    static std::optional<std::string> FindFile(std::string_view path);
};

} // namespace Platform
