// The online client's readers of server replies on any body: the sign-up and refresh replies
// with their tokens, and the node of a database read.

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
    return 0;
}
