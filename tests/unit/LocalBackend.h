#pragma once
// The local backend server as a child process of a test: started on a free port (or a given
// one, to stand in for a restarted server) with its store in the given SQLite file and an admin
// key of the test's own, the seed loaded with that key; stopped when the test ends.

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../backend/ServerProcess.h"

class LocalBackend {
public:
    // fault: "none", "refuse", "delay", "hang", "500", "401", "truncated", "nonjson", "oversize"
    explicit LocalBackend(const std::string& dataFile, const std::string& seedFile = {},
                          const std::string& fault = "none", int port = 0) {
        std::string keyFile = dataFile + ".admin-key";
        std::ofstream(keyFile) << "local-test-admin-key-" << getpid() << "\n";
        server_.emplace(std::vector<std::string>{"--port", std::to_string(port), "--data", dataFile,
                                                 "--admin-key-file", keyFile, "--fault", fault});
        root_ = server_->Root();
        if (!root_.empty() && !seedFile.empty() && fault == "none" &&
            !Run({"bash", kLoadSeed, root_, keyFile, seedFile}))
            root_.clear();
    }

    const std::string& Root() const { return root_; } // "http://127.0.0.1:PORT/", empty on failure
    int Port() const { return server_->Port(); }

private:
    static constexpr const char* kLoadSeed = FINDLET_TEST_SOURCE_DIR "/tools/backend/load-seed.sh";

    static bool Run(std::vector<std::string> args) {
        pid_t child = fork();
        if (child == 0) {
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    std::optional<ServerProcess> server_;
    std::string root_;
};
