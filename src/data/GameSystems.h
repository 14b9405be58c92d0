/*
 * Keeps the tuning keys in one list of names and numbers, from which the enum is made; the struct
 * then ties that enum to the shared key-value record. FLDatabase parses the table's text into
 * these rows, and Get finds a value by its key. The inspector registration walks the same keys by
 * name.
 */
#pragma once
// The "game_systems" table: game tuning values (prices, rewards, the daily reset hour), each an
// integer in text. Row ids equal their key's number, as some readers look rows up by id.

#include "data/KeyValueRecord.h"
#include "kestrel/EnumNames.h"

namespace Server::Static {

// A number here must match the row id in the table, so an entry keeps its number when others come
// or go. The numbers 9, 10, 13, 14 and 21 to 24 have no key. A new key needs a number of its own
// and belongs below MAX.
#define FINDLET_GAME_SYSTEMS_IDS(X)                                                                \
    X(NONE, 0)                                                                                     \
    X(AD_START_PLAY_CNT, 1)                                                                        \
    X(AD_STAGE_CLEAR_PROBABILITY, 2)                                                               \
    X(RATE_US_STAGE_INTERVAL, 3)                                                                   \
    X(PLAY_RESET_TIME_HOUR, 4)                                                                     \
    X(FREE_PLAY_CNT, 5)                                                                            \
    X(MAX_PLAY_CNT, 6)                                                                             \
    X(PLAY_COST, 7)                                                                                \
    X(PLAY_REWARD, 8)                                                                              \
    X(BUY_HINT_CNT, 11)                                                                            \
    X(BUY_HINT_COST, 12)                                                                           \
    X(MAX_STAGE_CNT, 15)                                                                           \
    X(SHARE_REWARD, 16)                                                                            \
    X(INIT_HINT, 17)                                                                               \
    X(SHOP_AD_GET_COIN_0, 18)                                                                      \
    X(EASY_MODE_COST, 19)                                                                          \
    X(UNLOCK_STAGE_COST, 20)                                                                       \
    X(MAX, 25)
// The list is expanded here, so a key added above needs no second entry in this header.
FINDLET_NAMED_ENUM(GameSystemsID, FINDLET_GAME_SYSTEMS_IDS)

struct GameSystems : Statics::KeyValueRecord<GameSystems, GameSystemsID> {
    static constexpr std::string_view TypeName = "Server.Static.GameSystems";
};

} // namespace Server::Static
