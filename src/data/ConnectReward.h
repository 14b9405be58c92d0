#pragma once
// A reward of the online database that every player may take once while the current time lies
// within its window; it reaches the inbox as a local message.

#include <cstdint>
#include <string>

#include "data/Message.h"

namespace Server::Data {

struct ConnectReward {
    std::string id; // the database key: also the message id and the "given" mark
    std::string begin;
    std::string end;
    int32_t cash = 0;
    int32_t hint = 0;
    std::string msg;

    template <class R, class V> static void Fields(R& r, V&& v) {
        v("id", r.id);
        v("begin", r.begin);
        v("end", r.end);
        v("cash", r.cash);
        v("hint", r.hint);
        v("msg", r.msg);
    }

    // The inbox message for this reward, available from now for seven days.
    Message ToMsgData() const;
};

} // namespace Server::Data
