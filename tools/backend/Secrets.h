#pragma once
// The few cryptographic steps the server needs: unguessable tokens, their hashes (the store
// keeps only those) and a comparison that takes the same time wherever two texts differ.

#include <string>
#include <string_view>

namespace FindletBackend {

// 32 bytes from the kernel's generator, URL-safe base64 (43 characters).
std::string RandomToken();
// SHA-256, in hexadecimal.
std::string Sha256Hex(std::string_view text);
// Compares the hashes of both, so neither the position of a difference nor a length leaks.
bool SameSecret(std::string_view a, std::string_view b);

} // namespace FindletBackend
