/*
 * Passes the key on to KeyValueLookup, which searches this table's index.
 */
#include "data/RemoteConfig.h"

#include "data/KeyValueLookup.h"

namespace Statics {

const std::string& RemoteConfig::Get(ID id) {
    return KeyValueLookup<RemoteConfig>::Get(id);
}

} // namespace Statics
