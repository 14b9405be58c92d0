// What the database server takes from outside, on any bytes: the first line is a REST path,
// the rest a request body, also read as a tree file of the earlier file store.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "TreeInput.h"

using namespace FindletBackend;

// Every byte percent-encoded, so a parsed path must come back unchanged through its encoding.
static std::string Encode(const Path& keys) {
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

// A stored value must dump (valid UTF-8) and keep every key that a path can name.
static void CheckStorable(const Json& j) {
    if (j.is_object())
        for (auto& [key, value] : j.items()) {
            if (!ValidKey(key)) __builtin_trap();
            CheckStorable(value);
        }
    else if (j.is_array())
        for (auto& value : j)
            CheckStorable(value);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string_view path = input.substr(0, newline);
    std::string_view body = newline == std::string_view::npos ? "" : input.substr(newline + 1);

    auto keys = ParsePath(path);
    if (keys) {
        for (auto& key : *keys)
            if (!ValidKey(key)) __builtin_trap();
        if (ParsePath(Encode(*keys)) != keys) __builtin_trap();
    }

    std::string error;
    if (auto value = ParseBody(body, error)) {
        CheckStorable(*value);
        (void)value->dump();
    } else if (error.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    error.clear();
    if (auto file = ParseTreeFile(body, error)) {
        CheckStorable(file->tree);
        CheckStorable(file->newDeviceMessages);
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
