#pragma once
// The local backend server as a child process of a test: started on a free port with a fresh
// data file, stopped (by its process id) when the test ends.

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class LocalBackend {
public:
    // fault: "none", "refuse", "delay", "hang", "500", "401", "truncated", "nonjson", "oversize"
    explicit LocalBackend(const std::string& dataFile, const std::string& seedFile = {},
                          const std::string& fault = "none") {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::string binary = FINDLET_TEST_BACKEND;
            if (seedFile.empty())
                execl(binary.c_str(), binary.c_str(), "--port", "0", "--data", dataFile.c_str(),
                      "--fault", fault.c_str(), (char*)nullptr);
            else
                execl(binary.c_str(), binary.c_str(), "--port", "0", "--data", dataFile.c_str(),
                      "--seed", seedFile.c_str(), "--fault", fault.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(out[1]);
        // The first line: "listening on http://127.0.0.1:PORT/"
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) == 0) root_ = line.substr(prefix.size());
    }
    ~LocalBackend() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    const std::string& Root() const { return root_; } // "http://127.0.0.1:PORT/", empty on failure

private:
    pid_t pid_ = -1;
    std::string root_;
};
