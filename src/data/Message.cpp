/*
 * Builds one inbox entry from its database key and JSON text, rejecting unusable text before any
 * field is read.
 */
#include "data/Message.h"

#include "kestrel/ExtensionMethod.h"

namespace Server::Data {

std::optional<Message> Message::ParseFrom(std::string_view key, std::string_view json) {
    if (KestrelUtil::ExtensionMethod::IsNullOrEmpty(json)) return std::nullopt;
    auto parsed = KestrelUtil::RecordJson::Parse(json);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    Message message;
    KestrelUtil::RecordJson::Read(*parsed, message);
    // Set after Read, which may have filled id from the object.
    message.id = std::string(key);
    return message;
}

} // namespace Server::Data
