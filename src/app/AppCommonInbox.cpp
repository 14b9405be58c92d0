// AppCommon's inbox data: the reads and deletes behind the message box, the payout of a server
// message, and the connect rewards turned into local gifts.

#include <algorithm>
#include <set>
#include <vector>

#include "app/AppCommon.h"
#include "data/JsonConverter.h"
#include "data/ServerData.h"
#include "data/Systems.h"
#include "kestrel/RecordJson.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "player/LXUser.h"
#include "player/Ledger.h"

namespace App {

namespace {

using Server::Data::Message;

// Server messages taken on this device, kept across restarts: the message stays in the fetched
// list until the next fetch, a delete of a node that is gone succeeds again, and a server may
// send a taken message again. The newest ids are kept, so the mark never grows without bound.
class TakenServerMessages {
public:
    static constexpr size_t kKept = 256;
    static constexpr const char* kPrefsKey = "Findlet.TakenServerMessages";

    static bool Contains(const std::string& id) {
        const auto ids = Load();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // Stored in the preference store at once; flushed before the record with the coins.
    static void Add(const std::string& id) {
        auto ids = Load();
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
        ids.push_back(id);
        if (ids.size() > kKept) ids.erase(ids.begin(), ids.end() - kKept);
        Platform::PlayerPrefs::SetString(kPrefsKey, KestrelUtil::Json(ids).dump());
    }

private:
    static std::vector<std::string> Load() {
        std::vector<std::string> ids;
        auto stored = KestrelUtil::Json::parse(Platform::PlayerPrefs::GetString(kPrefsKey, "[]"),
                                               nullptr, false);
        if (stored.is_array())
            for (const auto& id : stored)
                if (id.is_string()) ids.push_back(id.get<std::string>());
        return ids;
    }
};

// Deletes in flight, so that a second tap cannot start another.
std::set<std::string>& PendingIds() {
    static std::set<std::string> ids;
    return ids;
}
[[maybe_unused]] const bool kInboxResetRegistered =
    Platform::Engine::RegisterReset([] { PendingIds().clear(); });

void Later(AppCommon& app, std::function<void()> action) {
    app.DelayCall(std::move(action), 0);
}

} // namespace

std::string AppCommon::DATABASE_URL() {
    const std::string& configured = Platform::Backend::Settings().databaseUrl;
    return configured.empty() ? Statics::Systems::Get(Statics::SystemsID::DATABASE_URL)
                              : configured;
}

void AppCommon::FetchMessageData(CALLBACK_SNAPSHOT onComplete, CALLBACK_VOID onFail) {
    Platform::Log::Info("FetchMessageData");
    std::string uid = DEVICE_UID();
    auto path = Platform::DatabasePath::Of({"messages", uid});
    if (!path) {
        Later(*this, [onFail] {
            if (onFail) onFail();
        });
        return;
    }
    if (!Platform::Backend::Settings().plainFetch) {
        Backend_FetchDataBase(onComplete, onFail, DATABASE_URL(), "messages/" + uid);
        return;
    }
    StartRoutine(Co_FetchBackendDB(*path, [onComplete, onFail](const std::string& text) {
        auto& list = ServerData::singleton().messageList;
        list.clear();
        if (text.empty()) {
            if (onComplete) onComplete(nullptr);
            return;
        }
        bool read = false;
        if (text.front() == '[') {
            for (auto& m : JsonConverter<Message>::ToArray(text))
                if (m.msgType() != Message::EType::NONE) list.push_back(m);
            read = true;
        } else if (text.front() == '{') {
            auto node = Platform::DataSnapshot::FromRestReply("messages", text);
            for (auto& child : node.children)
                if (auto m = Message::ParseFrom(child.key, child.rawJson);
                    m && m->msgType() != Message::EType::NONE)
                    list.push_back(*m);
            read = true;
        }
        // A reply that was read is a success: reporting it as a failure would make the caller
        // act as though nothing had come.
        if (read) {
            if (onComplete) onComplete(nullptr);
        } else {
            Platform::Log::Warning("FetchMessageData: " + text.substr(0, 200));
            if (onFail) onFail();
        }
    }));
}

void AppCommon::FetchConnectRewardData(CALLBACK_SNAPSHOT onComplete, CALLBACK_VOID onFail) {
    Platform::Log::Info("FetchConnectRewardData");
    if (DEVICE_UID().empty()) {
        Later(*this, [onFail] {
            if (onFail) onFail();
        });
        return;
    }
    if (!Platform::Backend::Settings().plainFetch) {
        Backend_FetchDataBase(onComplete, onFail, DATABASE_URL(), "connect_reward");
        return;
    }
    auto path = *Platform::DatabasePath::Of({"connect_reward"});
    StartRoutine(Co_FetchBackendDB(path, [onComplete, onFail](const std::string& text) {
        if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
            auto node = Platform::DataSnapshot::FromRestReply("connect_reward", text);
            ServerData::singleton().Parse<Server::Data::ConnectReward>(&node);
            if (onComplete) onComplete(nullptr);
            return;
        }
        Platform::Log::Warning("FetchConnectRewardData: " + text.substr(0, 200));
        if (onFail) onFail();
    }));
}

Platform::Routine AppCommon::Co_FetchBackendDB(Platform::DatabasePath path,
                                               std::function<void(const std::string&)> callback) {
    auto answer = std::make_shared<std::optional<std::string>>();
    Platform::Backend::ReadText(path, [answer](bool, const std::string& text) { *answer = text; });
    // A frame loop, not WaitUntil: g++ 12 frees a capturing awaiter's predicate twice.
    while (!answer->has_value())
        co_await Platform::NextFrame{};
    if (callback) callback(**answer);
}

void AppCommon::DeleteMessageData(const std::string& msgID, CALLBACK_BOOLEAN callback) {
    Platform::Log::Info("DeleteMessageData");
    std::string uid = DEVICE_UID();
    // Both keys are checked: a message id from the server can never reach another node.
    if (!Platform::DatabasePath::Of({"messages", uid, msgID})) {
        if (!uid.empty())
            Platform::Log::Error("DeleteMessageData: refused the message id \"" +
                                 msgID.substr(0, 200) + "\"");
        Later(*this, [callback] {
            if (callback) callback(false);
        });
        return;
    }
    Backend_RemoveDataBase(callback, DATABASE_URL(), "messages/" + uid + "/" + msgID);
}

void AppCommon::AcceptMessageData(const std::string& msgId, CALLBACK_BOOLEAN callback) {
    auto& list = ServerData::singleton().messageList;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Message& m) { return m.id == msgId; });
    if (it == list.end() || PendingIds().count(msgId)) {
        Later(*this, [callback] {
            if (callback) callback(false);
        });
        return;
    }
    Message message = *it;
    const bool takenBefore = TakenServerMessages::Contains(msgId);
    PendingIds().insert(msgId);
    // A message taken before is deleted again (the server still has it) but never paid again.
    DeleteMessageData(msgId, [message, callback, takenBefore](bool deleted) {
        PendingIds().erase(message.id);
        if (!deleted || takenBefore || message.msgType() == Message::EType::NONE) {
            if (callback) callback(false);
            return;
        }
        TakenServerMessages::Add(message.id);
        // Durable: the message is gone from the server, so the coins must not wait in memory.
        const Grant grant{"server:" + message.id, Currency::Coins, message.cash, true};
        if (message.cash != 0 && !Ledger::Pay(grant)) {
            if (callback) callback(false);
            return;
        }
        if (message.cash == 0) Platform::PlayerPrefs::Save();
        if (!message.url.empty() && (message.url.find("http") != std::string::npos ||
                                     message.url.find("email") != std::string::npos))
            Platform::Device::OpenURL(message.url); // opens only http, https and mailto
        if (callback) callback(true);
    });
}

void AppCommon::SetConnectRewardMsg() {
    auto& rewards = ServerData::singleton().connectReward;
    Platform::Log::Info("SendConnectRewardMsg " + std::to_string(rewards.size()));
    auto now = Platform::Time::Now();
    bool given = false;
    for (auto& [id, reward] : rewards) {
        auto begin = Platform::DateTime::Parse(reward.begin);
        auto end = Platform::DateTime::Parse(reward.end);
        const bool marked = Platform::PlayerPrefs::GetInt(id, 0) == 1;
        // A reward whose window has closed can never be given again: its mark can go.
        if (marked && end && end->SecondsSince(now) < 0) Platform::PlayerPrefs::DeleteKey(id);
        if (marked) continue;
        if (!begin || !end) continue;
        if (now.SecondsSince(*begin) < 0 || end->SecondsSince(now) < 0) continue;
        if (reward.cash <= 0 && reward.hint <= 0) continue;
        // A local gift under the same id holds the place: the reward waits for a later start
        // rather than being marked given and dropped.
        if (LXUser::Messages().ContainsKey(id)) continue;
        // The mark comes first: a reward is given at most once per device.
        Platform::PlayerPrefs::SetInt(id, 1);
        LXUser::Messages().Add(reward.ToMsgData());
        given = true;
    }
    if (!given) return;
    // The mark reaches disk before the record that holds the gift, so that a crash in between
    // can lose the gift but never give it twice.
    Platform::PlayerPrefs::Save();
    LXUser::Save();
}

} // namespace App
