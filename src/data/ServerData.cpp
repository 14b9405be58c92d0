/*
 * Turns database snapshots into the message list and reward map that the process shares through
 * singleton(). The two Parse specialisations treat old contents differently: messages are
 * replaced, rewards are merged by id. RemoveExpiredMsg filters the list against the clock. An
 * engine reset assigns a fresh object, which empties both containers but leaves references to the
 * singleton valid.
 */
#include "data/ServerData.h"

#include <algorithm>

#include "kestrel/ExtensionMethod.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

using Server::Data::ConnectReward;
using Server::Data::Message;

namespace {
// What the server sent belongs to the run that asked for it.
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { ServerData::singleton() = ServerData{}; });
} // namespace

ServerData& ServerData::singleton() {
    static ServerData data;
    return data;
}

template <> bool ServerData::Parse<Message>(const Platform::DataSnapshot* snapshot) {
    if (!snapshot) return false;
    Platform::Log::Info(snapshot->rawJson);
    // Cleared after the null check, so a missing snapshot leaves the earlier list in place.
    messageList.clear();
    for (const auto& child : snapshot->children) {
        auto message = Message::ParseFrom(child.key, child.rawJson);
        if (!message) continue;
        // A type such as 0, 9 or -1 gives NONE; that entry is dropped and the rest are still read.
        if (message->msgType() == Message::EType::NONE) {
            Platform::Log::Info("msgType - " + std::to_string(message->type));
            continue;
        }
        Platform::Log::Info("message - " + std::to_string(messageList.size()));
        messageList.push_back(std::move(*message));
    }
    // Ordered by the stamp's text, which for the stored form is also chronological.
    std::stable_sort(messageList.begin(), messageList.end(),
                     [](const Message& a, const Message& b) { return a.tm < b.tm; });
    return true;
}

template <> bool ServerData::Parse<ConnectReward>(const Platform::DataSnapshot* snapshot) {
    if (!snapshot) return false;
    // No text, or text that is not an object, still counts as success and leaves the rewards held
    // so far.
    if (snapshot->rawJson.empty()) return true;
    auto json = KestrelUtil::RecordJson::Parse(snapshot->rawJson);
    if (!json || !json->is_object()) return true;
    for (const auto& [name, value] : json->items()) {
        ConnectReward reward;
        if (!KestrelUtil::ExtensionMethod::DecodeTo(value, reward)) continue;
        // The database key names the reward, whatever its body says.
        reward.id = name;
        connectReward.insert_or_assign(name, std::move(reward));
    }
    return true;
}

std::vector<std::string> ServerData::RemoveExpiredMsg() {
    Platform::DateTime now = Platform::Time::Now();
    std::vector<std::string> removed;
    std::vector<Message> kept;
    for (auto& message : messageList) {
        auto tm = Platform::DateTime::Parse(message.tm);
        // With a stamp of 1 March 10:00 and expire_day 7 the message is kept until 8 March 10:00;
        // at that very moment the difference is 0 and it goes.
        if (tm && tm->AddDays(message.expire_day).SecondsSince(now) > 0)
            kept.push_back(std::move(message));
        else
            removed.push_back(message.id);
    }
    messageList = std::move(kept);
    return removed;
}
