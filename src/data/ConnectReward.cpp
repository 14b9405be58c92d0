/*
 * Copies the reward into an inbox message of the connect type, stamped with the current time; the
 * begin and end of the window are not tested here.
 */
#include "data/ConnectReward.h"

#include "kestrel/ExtensionMethod.h"
#include "platform/Time.h"

namespace Server::Data {

Message ConnectReward::ToMsgData() const {
    Message message;
    message.id = id;
    message.type = int32_t(Message::EType::REWARD_CONNECT);
    message.msg = msg;
    message.tm = Platform::Time::Now().ToString();
    message.expire_day = 7;
    message.cash = cash;
    message.hint = hint;
    message.accept = KestrelUtil::ExtensionMethod::Locale("MSG_ACCEPT");
    return message;
}

} // namespace Server::Data
