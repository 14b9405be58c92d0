#pragma once
// The player's stored record: coins, hints, counters, time stamps, the stage map and the local
// gift messages, kept as one file of Base64 over UTF-16LE JSON with an integrity value.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Message.h"
#include "kestrel/RecordJson.h"

struct UserData {
    static constexpr int32_t MAX_STAGE = 500; // days in each stage map
    // The record check factor: any fixed positive number serves, but changing it would make
    // every stored record fail its check, so it stays 7919 for good.
    static constexpr int32_t CHECK_FACTOR = 7919;
    // EncodeToBase64("user_data").
    static constexpr std::string_view FILE_NAME = "dQBzAGUAcgBfAGQAYQB0AGEA";
    // The largest stored record read: a full map with thousands of gifts stays far below it.
    static constexpr size_t kFileLimit = 16u << 20;

    int32_t rwd_ads_cnt = 0;
    int32_t daily_bonus_cnt = 0;
    int32_t hint = 0;
    int32_t cash = 0;
    std::string lst_bonus_tm;
    std::string lst_msg_tm;
    std::string lst_shop_ad_tm;
    std::string lst_share_tm;
    std::string lst_play_tm;
    bool is_lst_ply = false;
    std::string f_ply_tm;
    int32_t p_ply_cnt = 0;
    int32_t today_ply_cnt = 0;
    int32_t l_ply_day = 0;
    std::array<bool, 5> qst{};    // qst_1 ... qst_5
    std::array<bool, 5> b_coin{}; // b_coin_1 ... b_coin_5
    std::string att_rwd;
    std::string cnct_rwd;
    std::string cnct_rwd_dt;
    int32_t ply_cnt = 0;
    std::array<std::vector<int32_t>, 5> ply_map; // ply_map_1 ... ply_map_5, indexed by day
    // Absent only in a record made blank in this run; stored and read back as a list.
    std::optional<std::vector<Server::Data::Message>> message_list;
    int32_t check_data = 0;

    template <class R, class V> static void Fields(R& r, V&& v) {
        v("rwd_ads_cnt", r.rwd_ads_cnt);
        v("daily_bonus_cnt", r.daily_bonus_cnt);
        v("hint", r.hint);
        v("cash", r.cash);
        v("lst_bonus_tm", r.lst_bonus_tm);
        v("lst_msg_tm", r.lst_msg_tm);
        v("lst_shop_ad_tm", r.lst_shop_ad_tm);
        v("lst_share_tm", r.lst_share_tm);
        v("lst_play_tm", r.lst_play_tm);
        v("is_lst_ply", r.is_lst_ply);
        v("f_ply_tm", r.f_ply_tm);
        v("p_ply_cnt", r.p_ply_cnt);
        v("today_ply_cnt", r.today_ply_cnt);
        v("l_ply_day", r.l_ply_day);
        v("qst_1", r.qst[0]);
        v("qst_2", r.qst[1]);
        v("qst_3", r.qst[2]);
        v("qst_4", r.qst[3]);
        v("qst_5", r.qst[4]);
        v("b_coin_1", r.b_coin[0]);
        v("b_coin_2", r.b_coin[1]);
        v("b_coin_3", r.b_coin[2]);
        v("b_coin_4", r.b_coin[3]);
        v("b_coin_5", r.b_coin[4]);
        v("att_rwd", r.att_rwd);
        v("cnct_rwd", r.cnct_rwd);
        v("cnct_rwd_dt", r.cnct_rwd_dt);
        v("ply_cnt", r.ply_cnt);
        v("ply_map_1", r.ply_map[0]);
        v("ply_map_2", r.ply_map[1]);
        v("ply_map_3", r.ply_map[2]);
        v("ply_map_4", r.ply_map[3]);
        v("ply_map_5", r.ply_map[4]);
        v("message_list", r.message_list);
        v("check_data", r.check_data);
    }

    // All numbers 0, flags false, texts empty, no message list, every stage locked.
    static UserData Blank();

    struct LocalRecord;
    // The stored record when it reads and passes its check. A damaged file is kept as a
    // backup and replaced at once by a blank record; no file gives a record migrated from the
    // preference store, written at once. A file that exists but cannot be read gives a blank
    // record that must not be written, so that a sound record is never lost to a failed read.
    static LocalRecord LoadFromLocal();
    // Stamps the check value and writes the file atomically; false when the write failed.
    bool SaveToLocal();
    // A new record from the values older versions kept in the preference store, with defaults.
    static UserData LoadFromPlayerPrefab();
    // Creates the attendance gifts from the message-reward table.
    void InitMsg();

    int32_t GenerateCheckData() const;
    bool ValidateData() const { return check_data == GenerateCheckData(); }

    KestrelUtil::Json ToJson() const; // the stored JSON, with check_data as it is
    std::string ToFileText() const;   // the file's content
    // The record in a file's content, unchecked; nullopt when it does not decode or parse.
    static std::optional<UserData> FromFileText(std::string_view text);
    static std::string FilePath();
};

// What LoadFromLocal found: the record to use, and whether this run may write the file.
struct UserData::LocalRecord {
    UserData data;
    bool writable = true;
};
