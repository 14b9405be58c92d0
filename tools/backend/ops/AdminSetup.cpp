#include "AdminSetup.h"

#include <cstdlib>
#include <fstream>

namespace FindletOps {

namespace {

constexpr size_t kMinKeyLength = 16;

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

} // namespace

void AdminSetup::AddOptions(CLI::App& app) {
    app.add_option("--admin-key-file", keyFile_,
                   "File whose first line is the admin key (else FINDLET_ADMIN_KEY); without "
                   "one, every /admin/ request is refused");
    app.add_option("--arrivals", arrivalsFile_,
                   "JSON-lines file that keeps analytics batches and error reports "
                   "(default: the data file's name + .arrivals.jsonl)");
    app.add_option("--keep-days", keepDays_, "Days that arrivals are kept")
        ->check(CLI::Range(1, 3650));
    app.add_option("--keep-mib", keepMiB_, "MiB of arrivals kept at most; oldest dropped first")
        ->check(CLI::Range(1, 65536));
}

bool AdminSetup::Attach(FindletBackend::BackendServer& server, const std::string& dataFile,
                        std::string& error) {
    std::string key;
    if (!keyFile_.empty()) {
        std::ifstream in(keyFile_);
        if (!in || !std::getline(in, key)) {
            error = "cannot read the admin key file " + keyFile_;
            return false;
        }
    } else if (const char* fromEnvironment = std::getenv("FINDLET_ADMIN_KEY")) {
        key = fromEnvironment;
    }
    key = Trimmed(key);
    if (!key.empty() && key.size() < kMinKeyLength) {
        error = "the admin key is shorter than " + std::to_string(kMinKeyLength) + " characters";
        return false;
    }
    ArrivalLimits limits;
    limits.maxAgeSeconds = keepDays_ * 24LL * 60 * 60;
    limits.maxBytes = size_t(keepMiB_) << 20;
    if (!arrivals_.Open(arrivalsFile_.empty() ? dataFile + ".arrivals.jsonl" : arrivalsFile_,
                        limits, error))
        return false;
    gate_ = std::make_unique<AdminGate>(key);
    routes_ = std::make_unique<AdminRoutes>(*gate_, arrivals_);
    server.AddModule(*routes_);
    return true;
}

} // namespace FindletOps
