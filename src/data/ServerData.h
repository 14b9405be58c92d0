#pragma once
// What this process fetched from the online database: the player's gift messages and the
// connect rewards. Nothing of it is stored on the device.

#include <map>
#include <string>
#include <vector>

#include "data/ConnectReward.h"
#include "data/Message.h"
#include "platform/Backend.h"

class ServerData {
public:
    static ServerData& singleton();

    std::vector<Server::Data::Message> messageList;                   // in display order
    std::map<std::string, Server::Data::ConnectReward> connectReward; // by reward id

    // Messages: replaces the list with the valid messages of the player's messages node,
    // ordered by their time-stamp text. Connect rewards: adds (or replaces by id) the rewards
    // of the "connect_reward" node. False when there is no snapshot.
    template <class T> bool Parse(const Platform::DataSnapshot* snapshot);

    // Removes the messages whose time is up (or unreadable) and returns their ids in list order.
    std::vector<std::string> RemoveExpiredMsg();
};

template <> bool ServerData::Parse<Server::Data::Message>(const Platform::DataSnapshot* snapshot);
template <>
bool ServerData::Parse<Server::Data::ConnectReward>(const Platform::DataSnapshot* snapshot);
