#pragma once
// Where findlet-admin finds its server and key (a settings file or the environment, never the
// program), and its requests to the server's /admin/ API.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace FindletAdmin {

using Json = nlohmann::ordered_json;

struct Connection {
    std::string server; // "https://host[:port][/prefix/]"
    std::string key;
};

// settingsFile: given with --settings, or empty for the default file (if any). The
// environment's FINDLET_ADMIN_SERVER and FINDLET_ADMIN_KEY override the file. nullopt with
// the refusal in error.
std::optional<Connection> LoadConnection(const std::string& settingsFile, std::string& error);

struct Answer {
    int status = 0;    // 0: no answer
    Json body;         // the answer's JSON, or null
    std::string error; // why it failed, when it did
};

// path: relative to the server's root ("admin/api/numbers"). body: for POST, else null.
Answer Call(const Connection& connection, const std::string& method, const std::string& path,
            const Json& body = nullptr);

} // namespace FindletAdmin
