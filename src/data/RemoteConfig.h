/*
 * Declares the remote settings as a key enumeration and a row type that plugs into the shared
 * key-value lookup.
 */
#pragma once
// Settings that a remote configuration service would supply. No table file feeds them, so every
// lookup gives the empty text.

#include "data/KeyValueRecord.h"
#include "kestrel/EnumNames.h"

namespace Statics {

// NONE must stay in the list, since KeyValueRecord starts a row's key at ID::NONE. The explicit
// numbers keep the other keys' values when an entry is added or taken out.
#define FINDLET_REMOTE_CONFIG_IDS(X)                                                               \
    X(NONE, 0)                                                                                     \
    X(NATIVE_AD_ACTIVATE, 1)                                                                       \
    X(MORE_STAGE_WIDTH_AD, 2)                                                                      \
    X(MIN_VERSION_AOS, 3)                                                                          \
    X(MIN_VERSION_IOS, 4)                                                                          \
    X(REDIRECT_URL_IOS, 5)                                                                         \
    X(REDIRECT_URL_AOS, 6)                                                                         \
    X(MARKET_VERSION_AOS, 7)                                                                       \
    X(MARKET_VERSION_IOS, 8)                                                                       \
    X(ENABLE_GOOGLE_PLAY, 9)                                                                       \
    X(MAX, 10)
FINDLET_NAMED_ENUM(RemoteConfigID, FINDLET_REMOTE_CONFIG_IDS)

struct RemoteConfig : Statics::KeyValueRecord<RemoteConfig, RemoteConfigID> {
    // Appears in the error line that GetKeys logs for a table never loaded. The index then stays
    // empty, so each Get tries to build it again and logs that line before its own warning.
    static constexpr std::string_view TypeName = "Statics.RemoteConfig";
};

} // namespace Statics
