#pragma once
// One inbox entry: a gift message from the online database, or a local gift (attendance,
// connect reward, mission reward) kept in the player record.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Server::Data {

struct Message {
    enum class EType {
        NONE = 0,        // not a valid message
        REWARD_CASH = 1, // server gift of coins
        URL = 2,         // server message that opens an address
        AD = 3,          // coins for watching an advert, created locally
        REPORT = 4,
        REVIEW = 5,
        REWARD_ATTEND = 6,  // attendance gift
        REWARD_CONNECT = 7, // connect reward
        MISSON = 8,         // mission reward
        MAX = 9,
    };

    std::string id;
    int32_t type = 0;
    std::string msg; // may hold the text labels' colour markup
    std::string tm;  // from when it can be taken, a time-stamp text
    int32_t expire_day = 0;
    int32_t cash = 0;
    int32_t hint = 0;
    std::string accept; // caption of the message's button
    std::string url;

    template <class R, class V> static void Fields(R& r, V&& v) {
        v("id", r.id);
        v("type", r.type);
        v("msg", r.msg);
        v("tm", r.tm);
        v("expire_day", r.expire_day);
        v("cash", r.cash);
        v("hint", r.hint);
        v("accept", r.accept);
        v("url", r.url);
    }

    // The kind of message; NONE for any type outside the known kinds.
    EType msgType() const {
        return type > 0 && type < int32_t(EType::MAX) ? EType(type) : EType::NONE;
    }

    // The message in a JSON text, with id set to key whatever the object held; none for an
    // empty or "null" text and for a text that is not a JSON object.
    static std::optional<Message> ParseFrom(std::string_view key, std::string_view json);
};

} // namespace Server::Data
