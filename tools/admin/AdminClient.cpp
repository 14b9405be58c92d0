/*
 * Turns a settings file and the environment into a server address and admin key, then sends single
 * HTTP requests with them. LoadConnection reads the file first, lets environment variables replace
 * its values, and checks the result before handing it out. Call depends on those checks: it splits
 * the address again without testing for failure, so its Connection must come from LoadConnection.
 * Failures come back as text, in the error parameter or in Answer's error.
 */
#include "AdminClient.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <httplib.h>

namespace FindletAdmin {

namespace {

// An empty variable counts as unset, so an empty XDG_CONFIG_HOME falls through to HOME. With
// neither set the path is empty and LoadConnection goes on with the environment alone.
std::string DefaultSettingsFile() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/findlet/admin.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/findlet/admin.json";
    return {};
}

struct Address {
    std::string schemeHostPort; // "https://host:port"
    std::string prefix;         // "/" or "/prefix/"
};

std::optional<Address> SplitAddress(const std::string& server) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string s = scheme;
        if (server.rfind(s, 0) != 0) continue;
        size_t slash = server.find('/', s.size());
        Address address;
        address.schemeHostPort = server.substr(0, slash);
        address.prefix = slash == std::string::npos ? "/" : server.substr(slash);
        if (address.prefix.back() != '/') address.prefix += '/';
        if (address.schemeHostPort.size() == s.size()) return std::nullopt;
        return address;
    }
    return std::nullopt;
}

bool Loopback(const std::string& schemeHostPort) {
    for (const char* local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        std::string prefix = local;
        if (schemeHostPort.rfind(prefix, 0) == 0 &&
            (schemeHostPort.size() == prefix.size() || schemeHostPort[prefix.size()] == ':'))
            return true;
    }
    return false;
}

} // namespace

std::optional<Connection> LoadConnection(const std::string& settingsFile, std::string& error) {
    Connection connection;
    std::string file = settingsFile.empty() ? DefaultSettingsFile() : settingsFile;
    std::ifstream in(file);
    // Only a file that was asked for must exist; without the default file, the environment can
    // still give both values.
    if (!in && !settingsFile.empty()) {
        error = "cannot read the settings file " + settingsFile;
        return std::nullopt;
    }
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, malformed text gives a discarded value, so the one test below
        // refuses both bad JSON and JSON that is not an object.
        Json settings = Json::parse(text.str(), nullptr, false);
        if (!settings.is_object()) {
            error = "the settings file " + file + " is not a JSON object";
            return std::nullopt;
        }
        if (settings.contains("server") && settings["server"].is_string())
            connection.server = settings["server"].get<std::string>();
        if (settings.contains("adminKey") && settings["adminKey"].is_string()) {
            // A key in a file that others can read is no secret any more.
            struct stat info {};
            // Any group or other bit refuses the file: mode 640 leaves 040 after the mask, 600
            // leaves 0. The environment is read later, so this holds even when FINDLET_ADMIN_KEY
            // is set.
            if (stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO))) {
                error = "the settings file " + file +
                        " holds the admin key and others may read it (chmod 600 it)";
                return std::nullopt;
            }
            connection.key = settings["adminKey"].get<std::string>();
        }
    }
    if (const char* server = std::getenv("FINDLET_ADMIN_SERVER"); server && *server)
        connection.server = server;
    if (const char* key = std::getenv("FINDLET_ADMIN_KEY"); key && *key) connection.key = key;
    if (connection.server.empty()) {
        error = "no server: set \"server\" in " + (file.empty() ? "the settings" : file) +
                " or FINDLET_ADMIN_SERVER";
        return std::nullopt;
    }
    auto address = SplitAddress(connection.server);
    if (!address) {
        error = "the server \"" + connection.server + "\" is not an http or https address";
        return std::nullopt;
    }
    // The key goes with every request: over plain http only to this machine.
    if (address->schemeHostPort.rfind("http://", 0) == 0 && !Loopback(address->schemeHostPort)) {
        error = "the server \"" + connection.server +
                "\" is plain http on another machine; the admin key goes only over https";
        return std::nullopt;
    }
    if (connection.key.empty()) {
        error = "no admin key: set \"adminKey\" in " + (file.empty() ? "the settings" : file) +
                " or FINDLET_ADMIN_KEY";
        return std::nullopt;
    }
    return connection;
}

Answer Call(const Connection& connection, const std::string& method, const std::string& path,
            const Json& body) {
    Answer answer;
    auto address = SplitAddress(connection.server);
    httplib::Client client(address->schemeHostPort);
    client.set_connection_timeout(10);
    client.set_read_timeout(120); // a gift to every device is one long write
    client.set_bearer_token_auth(connection.key);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client.enable_server_certificate_verification(true);
#endif
    std::string target = address->prefix + path;
    // Any method but "POST" goes out as a GET, and its body is not sent.
    httplib::Result result = method == "POST" ? client.Post(target, body.dump(), "application/json")
                                              : client.Get(target);
    if (!result) {
        answer.error =
            "cannot reach " + connection.server + " (" + httplib::to_string(result.error()) + ")";
        return answer;
    }
    answer.status = result->status;
    answer.body = Json::parse(result->body, nullptr, false);
    // Callers get null for an answer that is not JSON, never the parser's discarded marker.
    if (answer.body.is_discarded()) answer.body = nullptr;
    // Only 200 is a success, and error is filled for the rest, so callers need to test error
    // alone. A 403 with {"error": "bad key"} reads "the server refused (HTTP 403): bad key".
    if (answer.status != 200) {
        std::string reason = answer.body.is_object() && answer.body.contains("error") &&
                                     answer.body["error"].is_string()
                                 ? answer.body["error"].get<std::string>()
                                 : "no reason given";
        answer.error = "the server refused (HTTP " + std::to_string(answer.status) + "): " + reason;
    }
    return answer;
}

} // namespace FindletAdmin
