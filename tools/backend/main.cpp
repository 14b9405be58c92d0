// findlet-backend: the server of the online backend's protocol.
//   findlet-backend --port N (--data FILE | --database postgresql://...) [--fault MODE]
//                   [--admin-key-file FILE] [--allow-origin ORIGIN]... [--max-body-bytes N]
// Its first line on standard output is "listening on http://127.0.0.1:PORT/".

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>
#include <thread>

#include <CLI/CLI.hpp>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "AdminSetup.h"
#include "BackendServer.h"

namespace {

// SIGINT and SIGTERM end the server from a thread of its own, outside any signal handler. It
// exits at once: every acknowledged change is already in the store, and a hung answer must not
// hold the exit up.
void ExitOnSignal(const sigset_t& signals) {
    std::thread([signals] {
        int received = 0;
        sigwait(&signals, &received);
        std::_Exit(0);
    }).detach();
}

// "refuse": a port that takes no connections. Bind it to report it, then close it.
int Refuse(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::cerr << "findlet-backend: cannot bind 127.0.0.1:" << port << '\n';
        return 1;
    }
    close(fd);
    std::cout << "listening on http://127.0.0.1:" << ntohs(address.sin_port) << "/" << std::endl;
    pause(); // until a signal ends the process
    return 0;
}

// A connection needs a descriptor; take all the system allows.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// --data FILE: FILE is the SQLite database; a FILE.json of the earlier file store (or FILE
// itself, when it is one) is taken into a new database beside it once, and kept.
struct DataFiles {
    std::string database, treeFile;
};
DataFiles DataFilesOf(const std::string& data) {
    std::string base = data;
    if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0)
        base.resize(base.size() - 5);
    return {base == data ? data : base + ".sqlite", base + ".json"};
}

// Temporary files that the file store left behind when it was killed mid-write.
void RemoveLeftovers(const std::string& treeFile) {
    namespace fs = std::filesystem;
    fs::path tree(treeFile);
    std::error_code error;
    fs::path folder = tree.has_parent_path() ? tree.parent_path() : fs::path(".");
    std::regex leftover(std::regex_replace(tree.filename().string(),
                                           std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                        R"(\.tmp[0-9]+)");
    for (auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) &&
            std::regex_match(entry.path().filename().string(), leftover))
            fs::remove(entry.path(), error);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Server of Findlet's online backend (database, sign-up, analytics).",
                 "findlet-backend"};
    int port = 0;
    std::string data, database, adminKeyFile, importFile, faultName = "none";
    std::vector<std::string> origins;
    FindletBackend::ServerOptions options;
    app.add_option("--port", port, "Port on 127.0.0.1; 0 for any free port")
        ->required()
        ->check(CLI::Range(0, 65535));
    auto* dataOption = app.add_option(
        "--data", data,
        "SQLite database file; a tree file of the earlier file store (FILE.json) is taken in "
        "once");
    auto* databaseOption =
        app.add_option("--database", database, "postgresql://... : the store in PostgreSQL");
    dataOption->excludes(databaseOption);
    app.add_option("--import-tree", importFile,
                   "A tree file of the earlier file store to take into the store, once");
    app.add_option("--admin-key-file", adminKeyFile,
                   "File that holds the admin key (else FINDLET_ADMIN_KEY; without either, "
                   "only devices' own paths are open)");
    app.add_option("--fault", faultName,
                   "Fail every answer: refuse, delay, hang, 500, 401, truncated, nonjson, "
                   "oversize");
    app.add_option("--allow-origin", origins,
                   "A web origin (scheme://host[:port]) whose pages may call the server; "
                   "may be given more than once");
    app.add_option("--max-body-bytes", options.maxBodyBytes, "Largest request body accepted")
        ->check(CLI::Range(size_t(1), size_t(1) << 30));
    app.add_option("--max-connections", options.maxConnections, "Connections served at once");
    app.add_option("--max-connections-per-address", options.maxConnectionsPerAddress,
                   "Connections served at once for one client address");
    FindletOps::AdminSetup operators;
    operators.AddOptions(app);
    CLI11_PARSE(app, argc, argv);
    if (data.empty() && database.empty()) {
        std::cerr << "findlet-backend: --data FILE or --database URL is required\n";
        return 2;
    }

    options.allowedOrigins.insert(origins.begin(), origins.end());
    if (!FindletBackend::ParseFault(faultName, options.fault)) {
        std::cerr << "findlet-backend: unknown fault mode " << faultName << '\n';
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    if (options.fault == FindletBackend::Fault::Refuse) {
        ExitOnSignal(signals);
        return Refuse(port);
    }
    std::string error;
    auto key = FindletBackend::AdminAuth::LoadKey(adminKeyFile, error);
    if (!key) {
        std::cerr << "findlet-backend: " << error << '\n';
        return 1;
    }
    FindletBackend::AdminAuth admin(*key);
    if (!admin.HasKey())
        std::cerr << "findlet-backend: no admin key is set; only devices' own paths are open\n";

    DataFiles files = database.empty() ? DataFilesOf(data) : DataFiles{database, {}};
    auto store = FindletBackend::OpenStore(files.database, error);
    if (!store) {
        std::cerr << "findlet-backend: " << error << '\n';
        return 1;
    }
    if (importFile.empty() && !files.treeFile.empty() && std::filesystem::exists(files.treeFile)) {
        RemoveLeftovers(files.treeFile);
        importFile = files.treeFile;
    }
    if (!importFile.empty()) {
        if (!store->ImportTreeFile(importFile, error)) {
            std::cerr << "findlet-backend: " << error << '\n';
            return 1;
        }
    }
    RaiseDescriptorLimit();
    FindletBackend::BackendServer server(*store, admin, std::move(options));
    // Further route modules register here: server.AddModule(...).
    if (!operators.Attach(server, error)) {
        std::cerr << "findlet-backend: " << error << '\n';
        return 1;
    }
    int bound = server.Bind(port);
    if (bound < 0) {
        std::cerr << "findlet-backend: cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    ExitOnSignal(signals);
    std::cout << "listening on http://127.0.0.1:" << bound << "/" << std::endl;
    server.Run();
    return 0;
}
