#pragma once
// What operators may post to players: gift messages and connect rewards, checked by one set of
// rules that the admin tool applies before it sends and the server applies again on arrival.

#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace FindletOps {

using Json = nlohmann::ordered_json;

// Date-times as the game stores and reads them: "yyyy-MM-dd HH:mm:ss", local time.
std::optional<std::time_t> ParseTime(const std::string& text);
std::string FormatTime(std::time_t time);

// A device's text made safe for a terminal: control characters (C0, DEL and C1, which can
// steer a terminal) become "?".
std::string TerminalText(const std::string& text);

// A database key that operators may choose (message and reward ids): 1-64 of A-Z a-z 0-9 _ -.
bool ValidId(const std::string& id);

// A gift message to post under messages/<device>/<id>. Only the kinds the game takes through
// the server's delete (coins, an address) or that pay nothing (report, review) may be sent: a
// local kind (advert, attendance, connect, mission) posted by the server would pay again at
// every fetch.
struct GiftMessage {
    std::string type = "reward_cash"; // reward_cash, url, report, review, or their numbers
    std::string text;
    std::string time;   // from when it can be taken; empty: now
    int expireDays = 7; // days after time
    long long coins = 0;
    long long hints = 0; // the game pays no hints for a server message: refused unless 0
    std::string button = "OK";
    std::string address; // http, https or mailto; may be empty
};

// One line saying what is wrong, or nullopt. now: the current time.
std::optional<std::string> CheckGift(const GiftMessage& gift, std::time_t now);
// The message object as the game reads it (the members of a message except its id).
// Call only after CheckGift.
Json GiftJson(const GiftMessage& gift, std::time_t now);
// Reads a gift from the admin API's JSON; a wrong type of member is a refusal line.
std::optional<std::string> GiftFromJson(const Json& json, GiftMessage& out);
Json GiftToJson(const GiftMessage& gift);

struct ConnectRewardRecord {
    std::string id;
    std::string begin; // empty: now
    std::string end;
    long long coins = 0;
    long long hints = 0;
    std::string text;
};

std::optional<std::string> CheckConnectReward(const ConnectRewardRecord& reward, std::time_t now);
// {"begin", "end", "cash", "hint", "msg"}, as the game reads connect_reward/<id>.
Json ConnectRewardJson(const ConnectRewardRecord& reward, std::time_t now);
std::optional<std::string> ConnectRewardFromJson(const Json& json, ConnectRewardRecord& out);
Json ConnectRewardToJson(const ConnectRewardRecord& reward);

} // namespace FindletOps
