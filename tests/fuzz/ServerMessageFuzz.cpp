// The server-message parsers on any database reply: messages, connect rewards, single
// messages and bare message arrays.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/JsonConverter.h"
#include "data/ServerData.h"

// Turns the input into one snapshot under the key "node", lets a single server object fill its
// messages and then its connect rewards from it, and removes expired messages. The last two calls
// take the raw text, without a snapshot.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto snapshot = Platform::DataSnapshot::FromRestReply("node", text);
    ServerData server;
    server.Parse<Server::Data::Message>(&snapshot);
    for (const auto& message : server.messageList) {
        // A message of type NONE must not get past the parser into the list.
        if (message.msgType() == Server::Data::Message::EType::NONE) __builtin_trap();
    }
    server.Parse<Server::Data::ConnectReward>(&snapshot);
    for (const auto& [id, reward] : server.connectReward) {
        if (reward.ToMsgData().id != id) __builtin_trap();
    }
    server.RemoveExpiredMsg();
    Server::Data::Message::ParseFrom("key", text);
    JsonConverter<Server::Data::Message>::ToArray(text);
    return 0;
}
