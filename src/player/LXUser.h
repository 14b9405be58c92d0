#pragma once
// The one owner of the player's persistent state. Every part of the game reads and changes the
// player through these properties and asks for Save() at its save points.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kestrel/RecordJson.h"
#include "platform/DateTime.h"
#include "player/MessageMap.h"
#include "player/StageStatus.h"
#include "player/UserData.h"

class LXUser {
public:
    static std::string StageName; // the stage being played, "4x4_1"

    // Loads the record once (UserData::LoadFromLocal); later calls do nothing.
    static void Init();
    static bool IsInitialize() { return _initialized; }
    // Writes the record when something changed since the last save; clears the dirty flag once
    // written (a write that fails keeps it, so the next save point tries again). Never writes
    // in a run whose stored record could not be read.
    static void Save();
    // Run once in a run, at the first save that cannot be written (a full disk, a read-only
    // data folder), so that the player learns their progress is not being kept.
    static void SetSaveFailureNotice(std::function<void()> notice);
    // The player summary for the online database, compact JSON.
    static std::string ToJsonString();
    // The record as Save would write it now, in its stored JSON form.
    static KestrelUtil::Json StoredJson();
    // Forgets the loaded record without saving, so that Init loads again (tests and tools).
    static void Unload();

    static int32_t Cash() { return Data().cash; }
    // The stored balances. Game code changes them through the Ledger, which keys, bounds and
    // reports every change; these only store (a negative value as 0).
    static void SetCash(int32_t value);
    static int32_t Hint() { return Data().hint; }
    static void SetHint(int32_t value);
    static int32_t RwdAdsCount() { return Data().rwd_ads_cnt; }
    static void SetRwdAdsCount(int32_t value);
    static int32_t DailyBonusCount() { return Data().daily_bonus_cnt; }
    static void SetDailyBonusCount(int32_t value); // also stamps LastDailyBonusTime
    static int32_t PlayCount() { return Data().ply_cnt; }
    static void SetPlayCount(int32_t value);
    // Stamped with now when still unset; reading marks the record dirty.
    static const std::string& FirstPlayTime();

    static Platform::DateTime LastDailyBonusTime();
    static void SetLastDailyBonusTime(Platform::DateTime value);
    static Platform::DateTime LastMessageTime();
    static void SetLastMessageTime(Platform::DateTime value);
    static Platform::DateTime LastShopAdsTime();
    static void SetLastShopAdsTime(Platform::DateTime value);
    static Platform::DateTime LastShareTime();
    static void SetLastShareTime(Platform::DateTime value);
    static Platform::DateTime LastPlayTime();
    static void SetLastPlayTime(Platform::DateTime value);

    // Day and counters of the stage map.
    static int32_t LastPlayDay() { return Data().l_ply_day; }
    static void SetLastPlayDay(int32_t value);
    static int32_t PaidPlayCount() { return Data().p_ply_cnt; }
    static void SetPaidPlayCount(int32_t value);
    static int32_t TodayPlayCount() { return Data().today_ply_cnt; }
    // Setting 0 begins a new day: counters and flags reset, the day advances when its first
    // stage is finished, and the map is brought up to date.
    static void SetTodayPlayCount(int32_t value);
    // Mission_1 ... Mission_5 and BonusCoin_1 ... BonusCoin_5: today's k-th play, k = 1 ... 5.
    static bool Mission(int k);
    static void SetMission(int k, bool value);
    static bool BonusCoin(int k);
    static void SetBonusCoin(int k, bool value);

    // The status of a stage slot (0 ... 4) of a day; undifined outside the map.
    static StageStatus GetPlayMap(int32_t day, int32_t stage);
    static void SetPlayMap(int32_t day, int32_t stage, StageStatus status);
    // Opens the current day's first three slots when it is still locked, and locks the
    // unplayed slots of earlier days.
    static void UpdateMap();

    // The local gift messages, built on first use (with the attendance gifts when the record
    // has none); every call marks the record dirty, as callers change it.
    static MessageMap& Messages();

private:
    static UserData& Data();
    static void Touch() { _dirty = true; }
    static void Forget();
    static void MergeMessages(UserData& data);
    static Platform::DateTime Stamp(std::string UserData::*field,
                                    std::optional<Platform::DateTime>& cache);
    static void SetStamp(std::string UserData::*field, std::optional<Platform::DateTime>& cache,
                         Platform::DateTime value);

    static std::optional<UserData> _data;
    static bool _initialized;
    static bool _dirty;
    static bool _writable; // false when the stored record exists but could not be read
    static std::optional<MessageMap> _msgSet;
    static std::function<void()> _saveFailureNotice; // cleared once it has run
    static std::optional<Platform::DateTime> _lastShopAdsTime, _lastPlayTime, _lastShareTime,
        _lastDailyBonusTime, _lastMessageTime;
};
