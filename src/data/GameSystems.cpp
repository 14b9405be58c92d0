/*
 * Passes lookups by key on to the shared key-value code.
 */
#include "data/GameSystems.h"

#include "data/KeyValueLookup.h"

namespace Server::Static {

const std::string& GameSystems::Get(ID id) {
    return Statics::KeyValueLookup<GameSystems>::Get(id);
}

} // namespace Server::Static
