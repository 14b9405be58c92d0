#pragma once
// What arrives from outside before it reaches the store: request paths, request bodies and
// tree files. Each is checked whole, so a refused one changes nothing.

#include <optional>
#include <string>
#include <string_view>

#include "Store.h"

namespace FindletBackend {

// Deeper bodies are refused; the tree's own depth stays bounded with them.
constexpr int kMaxBodyDepth = 64;
constexpr size_t kMaxPathKeys = 32;
constexpr size_t kMaxKeyBytes = 768;

// A key that a path can name: valid UTF-8, 1 to kMaxKeyBytes bytes, no control character and
// none of "/", ".", "$", "#", "[", "]".
bool ValidKey(std::string_view key);

// Splits a REST path ("messages/ab%2Fc") into decoded keys; nullopt when a key is not valid
// after decoding, or there are more than kMaxPathKeys.
std::optional<Path> ParsePath(std::string_view path);

// A request body: JSON, at most kMaxBodyDepth deep, every object key valid. nullopt with the
// reason in `error` otherwise.
std::optional<Json> ParseBody(std::string_view body, std::string& error);

// A tree file of the earlier file store.
struct TreeFile {
    Json tree = Json::object();
    Json newDeviceMessages = Json::object();
    std::vector<std::string> giftedDevices;
};
std::optional<TreeFile> ParseTreeFile(std::string_view text, std::string& error);

} // namespace FindletBackend
