#pragma once
// The lookup of the key-value tables (Systems, GameSystems, RemoteConfig): a setting's text by
// its key, through an index built from the table's rows on first use.

#include <string>
#include <unordered_map>

#include "data/ServerStatic.h"
#include "kestrel/EnumNames.h"
#include "platform/Log.h"

namespace Statics {

template <class Row> class KeyValueLookup {
public:
    using Key = typename Row::ID;

    // The setting's text; the empty text, with a warning, when no row has the key.
    static const std::string& Get(Key key) {
        static const std::string kEmpty;
        auto& index = Index();
        if (index.values.empty() || index.generation != ServerStatic::Generation()) Build(index);
        if (auto it = index.values.find(key); it != index.values.end()) return it->second;
        Platform::Log::Warning("Not Contain : " + KestrelUtil::EnumNames::ToName(key));
        return kEmpty;
    }

private:
    struct KeyIndex {
        std::unordered_map<Key, std::string> values;
        uint64_t generation = 0;
    };
    static KeyIndex& Index() {
        static KeyIndex index;
        return index;
    }

    // The index sees the rows as they are now; rows loaded later are not picked up.
    static void Build(KeyIndex& index) {
        index.values.clear();
        index.generation = ServerStatic::Generation();
        for (int32_t id : ServerStatic::GetKeys<Row>()) {
            const Row* row = ServerStatic::Get<Row>(id);
            if (!index.values.try_emplace(row->key, row->value).second)
                Platform::Log::Error(KestrelUtil::EnumNames::ToName(row->key) + " : " + row->value);
        }
    }
};

} // namespace Statics
