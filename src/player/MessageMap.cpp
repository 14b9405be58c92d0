/*
 * Keeps messages unique by id in a plain vector searched from the front, so insertion order
 * survives additions and removals.
 */
#include "player/MessageMap.h"

#include <algorithm>

using Server::Data::Message;

bool MessageMap::Add(Message message) {
    if (ContainsKey(message.id)) return false;
    values_.push_back(std::move(message));
    return true;
}

bool MessageMap::Remove(std::string_view id) {
    return std::erase_if(values_, [id](const Message& m) { return m.id == id; }) > 0;
}

// The pointer refers into the vector, so a later Add or Remove can invalidate it.
const Message* MessageMap::Find(std::string_view id) const {
    auto it =
        std::find_if(values_.begin(), values_.end(), [id](const Message& m) { return m.id == id; });
    return it == values_.end() ? nullptr : &*it;
}
