/*
 * Declares the keys of the configuration table and the row type that carries one setting.
 * KeyValueRecord adds the key column and Get to the shared id and value columns, and
 * KeyValueLookup builds its index from the loaded rows. Rows are stored by id but looked up by
 * key, so when two rows share a key the first in file order is used and the later one is logged as
 * an error.
 */
#pragma once
// The "systems" table: device, service and advert configuration, one text setting per key.
// Identifiers, addresses and links are set per deployment in the table file.

#include "data/KeyValueRecord.h"
#include "kestrel/EnumNames.h"

namespace Statics {

// The explicit numbers keep the other keys' values when an entry is added; 20, 27 and 34 are not
// used. The advert ids form three runs of six in the same order, 11 to 16, 21 to 26 and 28 to 33,
// so a _GL key lies 10 above its plain key and a _JP key 17 above: AD_ID_BANNER_AOS is 12, its _GL
// form 22, its _JP form 29. A line comment between the entries would swallow those after it, as
// the backslashes join the lines.
#define FINDLET_SYSTEMS_IDS(X)                                                                     \
    X(NONE, 0)                                                                                     \
    X(MIN_VERSION_AOS, 1)                                                                          \
    X(MIN_VERSION_IOS, 2)                                                                          \
    X(MARKET_VERSION_AOS, 3)                                                                       \
    X(MARKET_VERSION_IOS, 4)                                                                       \
    X(HELP_TO, 5)                                                                                  \
    X(APP_LOVIN_SDK_KEY, 6)                                                                        \
    X(AD_REWARD, 7)                                                                                \
    X(INIT_CASH, 8)                                                                                \
    X(MARKET_URL_AOS, 9)                                                                           \
    X(MARKET_URL_IOS, 10)                                                                          \
    X(AD_ID_STAGE_CLEAR_AOS, 11)                                                                   \
    X(AD_ID_BANNER_AOS, 12)                                                                        \
    X(AD_ID_REWARD_AOS, 13)                                                                        \
    X(AD_ID_STAGE_CLEAR_IOS, 14)                                                                   \
    X(AD_ID_BANNER_IOS, 15)                                                                        \
    X(AD_ID_REWARD_IOS, 16)                                                                        \
    X(FB_POST_URL_, 17)                                                                            \
    X(FB_APP_LINK, 18)                                                                             \
    X(DATABASE_URL, 19)                                                                            \
    X(AD_ID_STAGE_CLEAR_AOS_GL, 21)                                                                \
    X(AD_ID_BANNER_AOS_GL, 22)                                                                     \
    X(AD_ID_REWARD_AOS_GL, 23)                                                                     \
    X(AD_ID_STAGE_CLEAR_IOS_GL, 24)                                                                \
    X(AD_ID_BANNER_IOS_GL, 25)                                                                     \
    X(AD_ID_REWARD_IOS_GL, 26)                                                                     \
    X(AD_ID_STAGE_CLEAR_AOS_JP, 28)                                                                \
    X(AD_ID_BANNER_AOS_JP, 29)                                                                     \
    X(AD_ID_REWARD_AOS_JP, 30)                                                                     \
    X(AD_ID_STAGE_CLEAR_IOS_JP, 31)                                                                \
    X(AD_ID_BANNER_IOS_JP, 32)                                                                     \
    X(AD_ID_REWARD_IOS_JP, 33)                                                                     \
    X(MAX, 35)
// Comes before the struct because SystemsID is a template argument of its base. The list must hold
// NONE, the value a row's key starts from.
FINDLET_NAMED_ENUM(SystemsID, FINDLET_SYSTEMS_IDS)

struct Systems : Statics::KeyValueRecord<Systems, SystemsID> {
    // GetKeys puts this name in the error line for a table that was never loaded.
    static constexpr std::string_view TypeName = "Statics.Systems";
};

} // namespace Statics
