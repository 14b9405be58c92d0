/*
 * Keeps the one player record of the program in static state, from loading to saving. Getters and
 * setters reach it through Data(), and setters finish with Touch(). Save writes only a dirty
 * record that Init has loaded as writable, so Init comes before any change that must last. Times
 * and messages also live in parsed copies beside the record: a time is written to both at once,
 * while messages flow back only when the record is saved or exported.
 */
#include "player/LXUser.h"

#include <algorithm>
#include <utility>

#include "kestrel/ExtensionMethod.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "player/UserJson.h"

using Platform::DateTime;

std::string LXUser::StageName;
std::optional<UserData> LXUser::_data;
bool LXUser::_initialized = false;
bool LXUser::_dirty = false;
bool LXUser::_writable = true;
std::optional<MessageMap> LXUser::_msgSet;
std::function<void()> LXUser::_saveFailureNotice;
std::optional<DateTime> LXUser::_lastShopAdsTime, LXUser::_lastPlayTime, LXUser::_lastShareTime,
    LXUser::_lastDailyBonusTime, LXUser::_lastMessageTime;

namespace {
// A new engine starts with no player loaded and no stage chosen.
[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset([] {
    LXUser::Unload();
    LXUser::StageName.clear();
    LXUser::SetSaveFailureNotice({});
});

// The slots of a day in ply_map, and also the length the qst and b_coin flags are checked against.
constexpr int kSlots = 5;
bool IsSlot(int k) {
    return k >= 0 && k < kSlots;
}
} // namespace

UserData& LXUser::Data() {
    // Before Init the properties work on a blank record that Init then replaces, so that an
    // early read can never crash.
    if (!_data) _data = UserData::Blank();
    return *_data;
}

// A second call returns at once, so a reload never overwrites progress in memory; Unload must come
// first. Forget also clears times and messages parsed from the blank record, which would otherwise
// hide the loaded ones.
void LXUser::Init() {
    if (_initialized) return;
    Forget();
    auto stored = UserData::LoadFromLocal();
    _data = std::move(stored.data);
    _writable = stored.writable;
    _initialized = true;
}

// Drops the record without saving it, so unsaved changes are lost unless Save ran before.
void LXUser::Unload() {
    Forget();
    _initialized = false;
    _writable = true;
}

void LXUser::Forget() {
    _data.reset();
    _dirty = false;
    _msgSet.reset();
    for (auto* cache : {&_lastShopAdsTime, &_lastPlayTime, &_lastShareTime, &_lastDailyBonusTime,
                        &_lastMessageTime})
        cache->reset();
}

// Once Messages() has built the map, the map is the current state and the record's list may be
// stale. If it was never built, the loaded list stays as it is.
void LXUser::MergeMessages(UserData& data) {
    if (_msgSet) data.message_list = _msgSet->Values();
}

void LXUser::Save() {
    if (_dirty && _initialized && _writable) {
        MergeMessages(*_data);
        if (!_data->SaveToLocal()) {
            Platform::Log::Error("[UserData] The record could not be written; progress since the "
                                 "last save is kept in memory and written at the next save point");
            // The notice is taken out before it is called, so it runs once per registration
            // however many saves fail. Returning here leaves _dirty set, which makes the next Save
            // try again.
            if (auto notice = std::exchange(_saveFailureNotice, nullptr)) notice();
            return;
        }
    }
    _dirty = false;
}

void LXUser::SetSaveFailureNotice(std::function<void()> notice) {
    _saveFailureNotice = std::move(notice);
}

// Works on a copy, so exporting leaves the live record's list and check data alone. The check data
// is generated after the merge, from the messages as they now stand.
KestrelUtil::Json LXUser::StoredJson() {
    UserData copy = Data();
    MergeMessages(copy);
    copy.check_data = copy.GenerateCheckData();
    return copy.ToJson();
}

std::string LXUser::ToJsonString() {
    UserJson summary;
    summary.hint = Hint();
    summary.cash = Cash();
    summary.first_played_tm = FirstPlayTime();
    summary.last_played_tm = LastPlayTime().ToString();
    summary.step_1 = LastPlayDay();
    summary.daily_bonus_cnt = DailyBonusCount();
    summary.reward_ads_cnt = RwdAdsCount();
    summary.c_v = Platform::Application::Version();
    return KestrelUtil::RecordJson::Dump(KestrelUtil::RecordJson::Write(summary));
}

// A negative amount is stored as 0, so spending 30 from 20 leaves 0.
void LXUser::SetCash(int32_t value) {
    Data().cash = std::max(value, 0);
    Touch();
}

void LXUser::SetHint(int32_t value) {
    Data().hint = std::max(value, 0);
    Touch();
}

void LXUser::SetRwdAdsCount(int32_t value) {
    Data().rwd_ads_cnt = value;
    Touch();
}

// Any call, even one that sets 0, also moves the last bonus time to now.
void LXUser::SetDailyBonusCount(int32_t value) {
    Data().daily_bonus_cnt = value;
    SetLastDailyBonusTime(Platform::Time::Now());
    Touch();
}

void LXUser::SetPlayCount(int32_t value) {
    Data().ply_cnt = value;
    Touch();
}

// Reading can write: the first call on a record without a first play time stores the current one,
// and ToJsonString reaches this too. The reference points into the record and must not be kept
// past Init or Unload.
const std::string& LXUser::FirstPlayTime() {
    auto& data = Data();
    if (KestrelUtil::ExtensionMethod::IsNullOrEmpty(data.f_ply_tm))
        data.f_ply_tm = Platform::Time::Now().ToString();
    Touch();
    return data.f_ply_tm;
}

// Parses the stored text once and then answers from the cache, so code that changes such a field
// has to go through SetStamp, or the old time keeps being returned.
DateTime LXUser::Stamp(std::string UserData::*field, std::optional<DateTime>& cache) {
    if (!cache) cache = DateTime::ParseOrMin(Data().*field);
    return *cache;
}

void LXUser::SetStamp(std::string UserData::*field, std::optional<DateTime>& cache,
                      DateTime value) {
    cache = value;
    Data().*field = value.ToString();
    Touch();
}

DateTime LXUser::LastDailyBonusTime() {
    return Stamp(&UserData::lst_bonus_tm, _lastDailyBonusTime);
}
void LXUser::SetLastDailyBonusTime(DateTime v) {
    SetStamp(&UserData::lst_bonus_tm, _lastDailyBonusTime, v);
}
DateTime LXUser::LastMessageTime() {
    return Stamp(&UserData::lst_msg_tm, _lastMessageTime);
}
void LXUser::SetLastMessageTime(DateTime v) {
    SetStamp(&UserData::lst_msg_tm, _lastMessageTime, v);
}
DateTime LXUser::LastShopAdsTime() {
    return Stamp(&UserData::lst_shop_ad_tm, _lastShopAdsTime);
}
void LXUser::SetLastShopAdsTime(DateTime v) {
    SetStamp(&UserData::lst_shop_ad_tm, _lastShopAdsTime, v);
}
DateTime LXUser::LastShareTime() {
    return Stamp(&UserData::lst_share_tm, _lastShareTime);
}
void LXUser::SetLastShareTime(DateTime v) {
    SetStamp(&UserData::lst_share_tm, _lastShareTime, v);
}
DateTime LXUser::LastPlayTime() {
    return Stamp(&UserData::lst_play_tm, _lastPlayTime);
}
void LXUser::SetLastPlayTime(DateTime v) {
    SetStamp(&UserData::lst_play_tm, _lastPlayTime, v);
}

void LXUser::SetLastPlayDay(int32_t value) {
    Data().l_ply_day = value;
    Touch();
}

void LXUser::SetPaidPlayCount(int32_t value) {
    Data().p_ply_cnt = value;
    Touch();
}

// Setting 0 starts a new day. With LastPlayDay 3 and slot 0 of day 3 played, the day becomes 4; a
// second reset before day 4's first stage is played leaves it at 4. The day must advance before
// UpdateMap, which opens the slots of whatever day is then current.
void LXUser::SetTodayPlayCount(int32_t value) {
    if (value == 0) {
        SetPaidPlayCount(0);
        auto& data = Data();
        data.qst.fill(false);
        data.b_coin.fill(false);
        // Only the day's first stage decides whether the day was played.
        StageStatus first = GetPlayMap(LastPlayDay(), 0);
        if (first == StageStatus::played || first == StageStatus::mission_succes)
            SetLastPlayDay(LastPlayDay() + 1);
        UpdateMap();
    }
    Data().today_ply_cnt = value;
    Touch();
}

// Missions and bonus coins count from 1, unlike play map stages: k = 1 reads index 0, and k = 0 or
// 6 gives false.
bool LXUser::Mission(int k) {
    return IsSlot(k - 1) && Data().qst[k - 1];
}

void LXUser::SetMission(int k, bool value) {
    if (!IsSlot(k - 1)) return;
    Data().qst[k - 1] = value;
    Touch();
}

bool LXUser::BonusCoin(int k) {
    return IsSlot(k - 1) && Data().b_coin[k - 1];
}

void LXUser::SetBonusCoin(int k, bool value) {
    if (!IsSlot(k - 1)) return;
    Data().b_coin[k - 1] = value;
    Touch();
}

StageStatus LXUser::GetPlayMap(int32_t day, int32_t stage) {
    if (!IsSlot(stage)) return StageStatus::undifined;
    const auto& map = Data().ply_map[stage];
    if (day < 0 || size_t(day) >= map.size()) return StageStatus::undifined;
    return StageStatus(map[size_t(day)]);
}

void LXUser::SetPlayMap(int32_t day, int32_t stage, StageStatus status) {
    if (!IsSlot(stage)) {
        Platform::Log::Error("Undifined Stage " + std::to_string(stage));
        return;
    }
    auto& map = Data().ply_map[stage];
    if (day < 0 || size_t(day) >= map.size()) return;
    map[size_t(day)] = int32_t(status);
    Touch();
}

void LXUser::UpdateMap() {
    // Signed, so an empty map gives -1 and the update is skipped. A day past the end is held at
    // the last: with 10 days, day 10 becomes 9.
    int64_t last = int64_t(Data().ply_map[0].size()) - 1;
    int32_t day = int32_t(std::min<int64_t>(LastPlayDay(), last));
    if (day >= 0) {
        // Only a day whose first slot is still locked is opened, so repeated calls keep the
        // progress already made in it.
        if (GetPlayMap(day, 0) == StageStatus::locked) {
            for (int s = 0; s < kSlots; ++s)
                SetPlayMap(day, s, s < 3 ? StageStatus::not_played : StageStatus::locked);
        }
        // Stages left unplayed on earlier days are locked again; other statuses stay.
        for (int32_t earlier = 0; earlier < day; ++earlier)
            for (int s = 0; s < kSlots; ++s)
                if (GetPlayMap(earlier, s) == StageStatus::not_played)
                    SetPlayMap(earlier, s, StageStatus::locked);
    }
    Touch();
}

// The map is built from the record's list on first use, with InitMsg supplying the list where
// there is none. Touch is called even for a read, because the caller can change the map through
// the reference, which Init and Unload may invalidate.
MessageMap& LXUser::Messages() {
    Touch();
    if (!_msgSet) {
        auto& data = Data();
        if (!data.message_list) data.InitMsg();
        _msgSet.emplace();
        for (const auto& message : *data.message_list)
            _msgSet->Add(message);
    }
    return *_msgSet;
}
