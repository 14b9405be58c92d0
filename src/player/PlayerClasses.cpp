/*
 * Publishes the player's record and properties to the inspector as getters, and lets script
 * commands ask whether the record is loaded. Registration reads no player value: the getters look
 * at LXUser when they run, and those over the record answer null before it is loaded.
 */
#include "player/PlayerClasses.h"

#include "platform/Inspector.h"
#include "platform/ScriptCommands.h"
#include "player/LXUser.h"

namespace {
using Platform::Inspector;
using Json = KestrelUtil::Json;

// A record-backed value, null until the record is loaded.
template <class Get> Inspector::Getter RecordValue(Get get) {
    // The test sits inside the returned getter, so one registration answers null at first and the
    // real value once Init has run.
    return [get] { return LXUser::IsInitialize() ? Json(get()) : Json(); };
}
} // namespace

void RegisterPlayerClasses() {
    Platform::ScriptCommands::DefineNeed(Platform::ScriptCommands::kRecord, LXUser::IsInitialize);
    Inspector::RegisterRecord(
        [] { return LXUser::IsInitialize() ? LXUser::StoredJson() : Json(); });

    Inspector::RegisterStatic("LXUser.StageName", [] { return LXUser::StageName; });
    Inspector::RegisterStatic("LXUser.IsInitialize", [] { return LXUser::IsInitialize(); });
    Inspector::RegisterStatic("LXUser.Cash", RecordValue(LXUser::Cash));
    Inspector::RegisterStatic("LXUser.Hint", RecordValue(LXUser::Hint));
    Inspector::RegisterStatic("LXUser.RwdAdsCount", RecordValue(LXUser::RwdAdsCount));
    Inspector::RegisterStatic("LXUser.DailyBonusCount", RecordValue(LXUser::DailyBonusCount));
    Inspector::RegisterStatic("LXUser.PlayCount", RecordValue(LXUser::PlayCount));
    Inspector::RegisterStatic("LXUser.PaidPlayCount", RecordValue(LXUser::PaidPlayCount));
    Inspector::RegisterStatic("LXUser.TodayPlayCount", RecordValue(LXUser::TodayPlayCount));
    Inspector::RegisterStatic("LXUser.LastPlayDay", RecordValue(LXUser::LastPlayDay));
    // The stored texts: reading the properties themselves would stamp or dirty the record.
    constexpr std::pair<const char*, const char*> kStamps[] = {
        {"FirstPlayTime", "f_ply_tm"},     {"LastDailyBonusTime", "lst_bonus_tm"},
        {"LastMessageTime", "lst_msg_tm"}, {"LastShopAdsTime", "lst_shop_ad_tm"},
        {"LastShareTime", "lst_share_tm"}, {"LastPlayTime", "lst_play_tm"},
    };
    for (auto [property, field] : kStamps) {
        // Copied into the getter, which outlives this loop. It picks one member out of the whole
        // stored JSON, so LastShareTime shows the text under lst_share_tm.
        std::string key = field;
        Inspector::RegisterStatic(std::string("LXUser.") + property,
                                  RecordValue([key] { return LXUser::StoredJson()[key]; }));
    }
    // Counts from 1 because both the names and the LXUser calls do: k = 1 registers
    // LXUser.Mission_1 and reads Mission(1).
    for (int k = 1; k <= 5; ++k) {
        std::string n = std::to_string(k);
        Inspector::RegisterStatic("LXUser.Mission_" + n,
                                  RecordValue([k] { return LXUser::Mission(k); }));
        Inspector::RegisterStatic("LXUser.BonusCoin_" + n,
                                  RecordValue([k] { return LXUser::BonusCoin(k); }));
    }
    // Taken from the stored form because calling Messages() would itself mark the record dirty.
    Inspector::RegisterStatic("LXUser.Messages",
                              RecordValue([] { return LXUser::StoredJson()["message_list"]; }));
}
