/*
 * Passes the key on to KeyValueLookup, which searches this table's index.
 */
#include "data/Systems.h"

#include "data/KeyValueLookup.h"

namespace Statics {

const std::string& Systems::Get(ID id) {
    return KeyValueLookup<Systems>::Get(id);
}

} // namespace Statics
