// The online client's readers of outside text: the sign-up and refresh replies with their
// tokens, the node of a database read, and the sign-in file kept in the data folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/services/RestBackend.h"

using Platform::Services::RestBackend;

static void CheckTokens(const std::optional<RestBackend::TokenReply>& reply) {
    // A reply taken must carry a token, and a lifetime the refresh timer can count down.
    if (reply && (reply->idToken.empty() || !(reply->lifetimeSeconds > 0))) __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto signIn = RestBackend::ParseSignInReply(text);
    CheckTokens(signIn);
    if (signIn && signIn->userId.empty()) __builtin_trap();
    CheckTokens(RestBackend::ParseRefreshReply(text));
    if (auto node = RestBackend::ParseReadReply("node", text)) {
        if (node->key != "node") __builtin_trap();
        if (!node->exists && !node->children.empty()) __builtin_trap();
    }
    // A kept sign-in that is taken reads back the same from what the client would write.
    if (auto kept = RestBackend::ParseKeptSignIn(text, nullptr)) {
        auto again = RestBackend::ParseKeptSignIn(RestBackend::KeptSignInText(*kept), nullptr);
        if (!again || again->refreshToken != kept->refreshToken || again->userId != kept->userId)
            __builtin_trap();
    }
    return 0;
}
