#pragma once
// The findlet-backend program as a child process, for what needs a real process: a kill -9,
// several servers on one database, the game's own tests. Stopped (by its process id) when the
// test ends.

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class ServerProcess {
public:
    // args: the server's options; "--port 0" (any free port) unless they name a port.
    explicit ServerProcess(std::vector<std::string> args) {
        if (std::find(args.begin(), args.end(), "--port") == args.end())
            args.insert(args.begin(), {"--port", "0"});
        args.insert(args.begin(), FINDLET_TEST_BACKEND);
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        const std::string prefix = "listening on ";
        auto colon = line.rfind(':');
        if (line.rfind(prefix, 0) == 0 && colon != std::string::npos) {
            root_ = line.substr(prefix.size());
            port_ = std::stoi(line.substr(colon + 1));
        }
    }
    ~ServerProcess() { Kill(SIGTERM); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }                // -1 when it did not start
    const std::string& Root() const { return root_; } // "http://127.0.0.1:PORT/", or empty
    void Kill(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = -1;
    std::string root_;
};
