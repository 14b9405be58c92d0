// findlet-backend: a local server of the online backend's protocol, for development and tests.
//   findlet-backend --port N --data FILE [--seed FILE] [--fault MODE] [--allow-origin ORIGIN]...
// Its first line on standard output is "listening on http://127.0.0.1:PORT/".

#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BackendServer.h"

namespace {

// SIGINT and SIGTERM end the server from a thread of its own, outside any signal handler. It
// exits at once: every change is already in the data file, and a hung answer must not hold the
// exit up.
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

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local server of Findlet's online backend (database, sign-up, analytics).",
                 "findlet-backend"};
    int port = 0;
    std::string dataFile, seedFile, faultName = "none";
    std::vector<std::string> origins;
    app.add_option("--port", port, "Port on 127.0.0.1; 0 for any free port")
        ->required()
        ->check(CLI::Range(0, 65535));
    app.add_option("--data", dataFile, "JSON file that keeps the tree")->required();
    app.add_option("--seed", seedFile, "Tree to start from when the data file does not exist");
    app.add_option("--fault", faultName,
                   "Fail every answer: refuse, delay, hang, 500, 401, truncated, nonjson, "
                   "oversize");
    app.add_option("--allow-origin", origins,
                   "A web origin (scheme://host[:port]) whose pages may call the server; "
                   "may be given more than once");
    CLI11_PARSE(app, argc, argv);

    FindletBackend::ServerOptions options;
    options.allowedOrigins.insert(origins.begin(), origins.end());
    FindletBackend::Fault& fault = options.fault;
    if (!FindletBackend::ParseFault(faultName, fault)) {
        std::cerr << "findlet-backend: unknown fault mode " << faultName << '\n';
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    if (fault == FindletBackend::Fault::Refuse) {
        ExitOnSignal(signals);
        return Refuse(port);
    }
    FindletBackend::DatabaseTree tree;
    std::string error;
    if (!tree.Open(dataFile, seedFile, error)) {
        std::cerr << "findlet-backend: " << error << '\n';
        return 1;
    }
    FindletBackend::BackendServer server(tree, std::move(options));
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
