/*
 * Loads, checks, creates and writes the player's record file. LoadFromLocal reads the file, has
 * FromFileText decode it and then compares the check value, falling back to a migrated or blank
 * record. SaveToLocal goes the other way, stamping the check value before ToFileText encodes the
 * record. FromFileText judges only the format, so its caller must run ValidateData.
 */
#include "player/UserData.h"

#include "data/MessageReward.h"
#include "data/ServerStatic.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "player/StageStatus.h"

using KestrelUtil::ExtensionMethod;
using KestrelUtil::RecordJson;
using Platform::PlayerPrefs;
using Server::Data::Message;

UserData UserData::Blank() {
    UserData data;
    // A default UserData has empty maps; here each gets 500 locked entries, so days 0 to 499 can
    // be indexed.
    for (auto& map : data.ply_map)
        map.assign(MAX_STAGE, int32_t(StageStatus::locked));
    return data;
}

UserData::LocalRecord UserData::LoadFromLocal() {
    using Status = Platform::FileSystem::ReadResult::Status;
    std::string path = FilePath();
    auto file = Platform::FileSystem::Read(path, kFileLimit);
    if (file.status == Status::Failed) {
        Platform::Log::Error("[UserData] Cannot read the stored record " + path + ": " +
                             file.error + "; playing on a blank record that is not saved");
        return {Blank(), false};
    }
    if (file.status == Status::Missing) {
        UserData fresh = LoadFromPlayerPrefab();
        // Written now so that the next start finds a file and does not migrate the old preference
        // values again. If this write fails the record is still returned as writable, so a later
        // save can create the file.
        fresh.SaveToLocal();
        return {std::move(fresh), true};
    }
    // A record far larger than any player's is not decoded: it is damage, not progress.
    auto stored = file.tooLarge ? std::nullopt : FromFileText(file.bytes);
    // An oversized file, text that does not decode and a wrong check value all miss this return
    // and take the same path as damage.
    if (stored && stored->ValidateData()) return {std::move(*stored), true};
    // Kept for support, who can restore a player's progress from it by hand.
    auto backup = Platform::FileSystem::KeepBackup(path, file.bytes);
    if (!backup) {
        Platform::Log::Error("[UserData] The stored record is damaged and no backup of it could "
                             "be written; playing on a blank record that is not saved");
        return {Blank(), false};
    }
    Platform::Log::Warning("[UserData] The stored record is damaged; starting a blank one, the "
                           "damaged record is kept in " +
                           *backup);
    UserData blank = Blank();
    blank.SaveToLocal();
    return {std::move(blank), true};
}

bool UserData::SaveToLocal() {
    // Stamped last, just before encoding: the next load recomputes the value from the stored
    // fields, and a balance changed after the stamp would make the record count as damaged.
    check_data = GenerateCheckData();
    return Platform::FileSystem::WriteFileAtomic(FilePath(), ToFileText());
}

UserData UserData::LoadFromPlayerPrefab() {
    // Flags are kept as integers in the preference store, and only exactly 1 reads as true.
    auto flag = [](std::string_view key, int fallback) {
        return PlayerPrefs::GetInt(key, fallback) == 1;
    };
    // The stage maps and l_ply_day have no preference key here, so they keep their blank values.
    UserData data = Blank();
    data.rwd_ads_cnt = PlayerPrefs::GetInt("Lettrix.RewardAdsCount", 0);
    data.daily_bonus_cnt = PlayerPrefs::GetInt("Lettrix.DailyBonusCount", 0);
    // A player with no earlier values starts with 3 hints and 100 coins, while the blank record
    // that replaces a damaged one has 0 of both.
    data.hint = PlayerPrefs::GetInt("Lettrix.Hint", 3);
    data.cash = PlayerPrefs::GetInt("Lettrix.Cash", 100);
    data.lst_bonus_tm = PlayerPrefs::GetString("Lettrix.LastDailyBonusTime", "");
    data.lst_msg_tm = PlayerPrefs::GetString("Lettrix.LastMessageTime", "");
    data.lst_shop_ad_tm = PlayerPrefs::GetString("Lettrix.LastShopAdsTime", "");
    data.lst_share_tm = PlayerPrefs::GetString("Lettrix.LastShareTime", "");
    data.lst_play_tm = PlayerPrefs::GetString("Lettrix.LastPlayTime", "");
    // The one flag that is true when its key is missing.
    data.is_lst_ply = flag("IsLastPlayed", 1);
    data.f_ply_tm = PlayerPrefs::GetString("LX.FirstPlayTime", "");
    data.p_ply_cnt = PlayerPrefs::GetInt("Lettrix.PaidPlayCount", 0);
    data.today_ply_cnt = PlayerPrefs::GetInt("Lettrix.TodayPlayCount", 0);
    // The array counts from 0 and the keys from 1: qst[0] comes from Lettrix.Mission_1.
    for (int k = 0; k < 5; ++k) {
        std::string n = std::to_string(k + 1);
        data.qst[k] = flag("Lettrix.Mission_" + n, 0);
        data.b_coin[k] = flag("Lettrix.BonusCoin_" + n, 0);
    }
    data.att_rwd = PlayerPrefs::GetString("Lettrix.AttendReward", "[]");
    data.cnct_rwd = PlayerPrefs::GetString("Lettrix.ConnectReward", "[]");
    data.cnct_rwd_dt = PlayerPrefs::GetString("Lettrix.ConnectRewardDate", "");
    data.ply_cnt = PlayerPrefs::GetInt("Lettrix.PlayCount", 0);
    // Has to follow the reading of f_ply_tm, from which the gift times are counted.
    data.InitMsg();
    return data;
}

void UserData::InitMsg() {
    auto base = Platform::DateTime::Parse(f_ply_tm);
    // An empty or unreadable first-play time becomes now and is stored, so the record and its
    // gifts share one starting point.
    if (!base) {
        base = Platform::Time::Now();
        f_ply_tm = base->ToString();
    }
    // Looked up once: a gift keeps the texts of the language it was created in.
    const std::string gift = ExtensionMethod::Locale("GIFT");
    const std::string hintLabel = ExtensionMethod::Locale("INGAME_HINT");
    const std::string coinLabel = ExtensionMethod::Locale("COIN");
    const std::string accept = ExtensionMethod::Locale("MSG_ACCEPT");

    std::vector<Message> gifts;
    for (int32_t id : ServerStatic::GetKeys<Server::Static::MessageReward>()) {
        const auto* row = ServerStatic::Get<Server::Static::MessageReward>(id);
        Message message;
        const std::string* label = nullptr;
        switch (row->rewardType()) {
        case Server::Static::RewardType::Hint:
            label = &hintLabel;
            message.hint = row->cnt;
            break;
        case Server::Static::RewardType::Coin:
            label = &coinLabel;
            message.cash = row->cnt;
            break;
        // Skips the table row altogether; a gift is made only for hints or coins.
        default:
            continue;
        }
        message.id = std::to_string(id);
        message.type = int32_t(Message::EType::REWARD_ATTEND);
        // Counted from the first play: with 90 minutes in the row and a first play at 10:00, the
        // gift carries 11:30.
        message.tm = base->AddMinutes(row->time_min).ToString();
        message.msg =
            gift + " : <color=red>" + *label + " x " + std::to_string(row->cnt) + "</color>";
        message.expire_day = 7;
        message.accept = accept;
        gifts.push_back(std::move(message));
    }
    // Replaces whatever list was there. With no usable rows the list is present but empty, which
    // differs from an absent one.
    message_list = std::move(gifts);
}

// Built from cash, p_ply_cnt, hint and l_ply_day. With 100 coins, 3 hints and the other two at 0
// it is 3 x 7919 = 23757; a blank record gives 0.
int32_t UserData::GenerateCheckData() const {
    // Wraps around like 32-bit signed arithmetic; unsigned keeps that well-defined.
    uint32_t value = uint32_t(cash) * uint32_t(p_ply_cnt) +
                     uint32_t(hint) * uint32_t(CHECK_FACTOR) + uint32_t(l_ply_day);
    return int32_t(value);
}

KestrelUtil::Json UserData::ToJson() const {
    return RecordJson::Write(*this);
}

std::string UserData::ToFileText() const {
    return ExtensionMethod::EncodeToBase64(RecordJson::Dump(ToJson()));
}

std::optional<UserData> UserData::FromFileText(std::string_view text) {
    auto decoded = ExtensionMethod::DecodeFromBase64(text);
    auto json = decoded ? RecordJson::Parse(*decoded) : std::nullopt;
    // Text such as [] is valid JSON but not a record, so it is rejected before any member is read.
    if (!json || !json->is_object()) return std::nullopt;
    UserData data;
    // A member of the wrong kind ("cash":"113") would read as 0 without a word: the record does
    // not read as its format, so it is damaged.
    bool sound = true;
    RecordJson::Read(*json, data,
                     [&sound](const char* name, const KestrelUtil::Json&, const char* reason) {
                         Platform::Log::Warning(std::string("[UserData] the stored record's ") +
                                                name + " " + reason);
                         sound = false;
                     });
    if (!sound) return std::nullopt;
    return data;
}

std::string UserData::FilePath() {
    return Platform::FileSystem::DataPath(FILE_NAME);
}
