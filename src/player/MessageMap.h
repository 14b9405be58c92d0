#pragma once
// The player's local gift messages by id, in the order they were added: the attendance gifts,
// connect rewards and mission rewards waiting in the inbox.

#include <string_view>
#include <vector>

#include "data/Message.h"

class MessageMap {
public:
    // Adds the message under its id; false, changing nothing, when the id is already there.
    bool Add(Server::Data::Message message);
    bool Remove(std::string_view id);
    const Server::Data::Message* Find(std::string_view id) const;
    bool ContainsKey(std::string_view id) const { return Find(id) != nullptr; }

    size_t Count() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    const std::vector<Server::Data::Message>& Values() const { return values_; }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    std::vector<Server::Data::Message> values_; // an inbox holds a few dozen at most
};
