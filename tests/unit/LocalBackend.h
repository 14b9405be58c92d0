#pragma once
// The local backend server as a child process of a test: started on a free port (or a given
// one, to stand in for a restarted server) with its store in the given SQLite file and an admin
// key of the test's own, the seed loaded with that key; stopped (by its process id) when the
// test ends.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class LocalBackend {
public:
    // fault: "none", "refuse", "delay", "hang", "500", "401", "truncated", "nonjson", "oversize"
    explicit LocalBackend(const std::string& dataFile, const std::string& seedFile = {},
                          const std::string& fault = "none", int port = 0) {
        std::string keyFile = dataFile + ".admin-key";
        std::ofstream(keyFile) << "local-test-admin-key-" << getpid() << "\n";
        std::string portText = std::to_string(port);
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::string binary = FINDLET_TEST_BACKEND;
            execl(binary.c_str(), binary.c_str(), "--port", portText.c_str(), "--data",
                  dataFile.c_str(), "--admin-key-file", keyFile.c_str(), "--fault", fault.c_str(),
                  (char*)nullptr);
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
        if (line.rfind(prefix, 0) != 0) return;
        root_ = line.substr(prefix.size());
        if (!seedFile.empty() && fault == "none" &&
            !Run({"bash", kLoadSeed, root_, keyFile, seedFile}))
            root_.clear();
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
    int Port() const { return root_.empty() ? 0 : std::stoi(root_.substr(root_.rfind(':') + 1)); }

private:
    static constexpr const char* kLoadSeed = FINDLET_TEST_SOURCE_DIR "/tools/backend/load-seed.sh";

    static bool Run(std::initializer_list<std::string> args) {
        pid_t child = fork();
        if (child == 0) {
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    pid_t pid_ = -1;
    std::string root_;
};
