// The local server's database on any request path and data file: the first line is a REST
// path, the rest the data file that the tree opens and then reads at that path.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "DatabaseTree.h"

using FindletBackend::DatabaseTree;

// Every byte percent-encoded, so a parsed path must come back unchanged through its encoding.
static std::string Encode(const std::vector<std::string>& keys) {
    std::string path;
    for (auto& key : keys) {
        path += '/';
        for (unsigned char c : key) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            path += hex;
        }
    }
    return path;
}

static const std::string& DataFile() {
    static const std::string file = (std::filesystem::temp_directory_path() /
                                     ("findlet-tree-fuzz-" + std::to_string(getpid()) + ".json"))
                                        .string();
    return file;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string_view path = input.substr(0, newline);
    std::string_view file = newline == std::string_view::npos ? "" : input.substr(newline + 1);

    auto keys = DatabaseTree::ParsePath(path);
    if (keys) {
        for (auto& key : *keys)
            if (key.empty() || key.find('/') != std::string::npos) __builtin_trap();
        if (DatabaseTree::ParsePath(Encode(*keys)) != keys) __builtin_trap();
    }

    {
        std::ofstream out(DataFile(), std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
    }
    DatabaseTree tree;
    std::string error;
    if (tree.Open(DataFile(), "", error)) {
        (void)tree.Get(keys.value_or(std::vector<std::string>{}));
        tree.GiveNewDeviceGifts("device");
        (void)tree.Get({"messages", "device"});
    } else if (error.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    std::remove(DataFile().c_str());
    return 0;
}
