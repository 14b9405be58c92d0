#pragma once
// A row of a key-value table (Systems, GameSystems, RemoteConfig): the setting's key, an
// enumeration, with its text in the base's value column, and the lookup by key.

#include <string>

#include "data/KeyValueLookup.h"
#include "data/StaticData.h"

namespace Statics {

template <class Row, class Key> struct KeyValueRecord : StaticData {
    using ID = Key;
    ID key = ID::NONE;

    template <class R, class V> static void Fields(R& r, V&& v) {
        StaticData::Fields(r, v);
        v("key", r.key);
    }

    // The setting's text; empty (with a warning) when the table has no row for it.
    static const std::string& Get(ID id) { return KeyValueLookup<Row>::Get(id); }
};

} // namespace Statics
