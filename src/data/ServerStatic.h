#pragma once
// The store of static tables: one table per record type, rows by id in file order. Tables are
// loaded once at start-up (App::Database) and read by every part of the game.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/RowCheck.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Log.h"

class ServerStatic {
public:
    inline static bool initialized = false; // true once the first load has finished

    // Replaces table T with the rows of a JSON array; a text that is not an array is logged and
    // leaves the table as it was. Rows without a positive id are read but not stored, and of
    // two rows with one id the first stays. Values of the wrong kind read as blank, and rows
    // that T::CheckRow refuses (a negative price, count or time) are skipped; both are said in
    // one warning for the table, not repeated when the same text is parsed again. A type with
    // a CheckTable adds the faults of the table as a whole to that warning.
    template <class T> static void Parse(std::string_view jsonString) {
        if (jsonString.empty()) return;
        auto json = KestrelUtil::RecordJson::Parse(jsonString);
        if (!json || !json->is_array()) {
            Platform::Log::Error("!!!");
            return;
        }
        auto& table = CreateTable<T>();
        table.rows.clear();
        table.keys.clear();
        std::vector<std::string> faults;
        size_t index = 0;
        for (const auto& element : *json) {
            int32_t id = 0;
            if (element.is_object()) {
                auto it = element.find("id");
                id = KestrelUtil::RecordJson::IntOf(it == element.end() ? nullptr : &*it);
            }
            T record;
            Statics::RowCheck check;
            auto onFault = [&check](const char* field, const KestrelUtil::Json& value,
                                    const char* reason) { check.WrongValue(field, value, reason); };
            if (KestrelUtil::ExtensionMethod::DecodeTo(element, record, onFault)) {
                if constexpr (requires { T::CheckRow(record, check); }) T::CheckRow(record, check);
            }
            if (!check.faults().empty()) faults.push_back(RowFaults(id, index, check.faults()));
            if (id > 0 && !check.refused() && table.rows.try_emplace(id, std::move(record)).second)
                table.keys.push_back(id);
            ++index;
        }
        // Rules over the whole table (shares that must add up) see the stored rows in order.
        if constexpr (requires(const std::vector<const T*>& rows) {
                          T::CheckTable(rows, faults);
                      }) {
            std::vector<const T*> stored;
            for (int32_t key : table.keys)
                stored.push_back(&table.rows.at(key));
            T::CheckTable(stored, faults);
        }
        ReportFaults(T::TypeName, faults, table.reported);
    }

    // The row with that id; null when the id or the table is absent. The pointer stays valid
    // until table T is parsed again.
    template <class T> static const T* Get(int32_t id) {
        auto* table = FindTable<T>();
        if (!table) return nullptr;
        auto it = table->rows.find(id);
        return it == table->rows.end() ? nullptr : &it->second;
    }

    // The ids of table T in file order; an error line and no ids when T was never loaded.
    template <class T> static const std::vector<int32_t>& GetKeys() {
        static const std::vector<int32_t> kNone;
        auto* table = FindTable<T>();
        if (!table) {
            Platform::Log::Error(std::string(kMissingTable) + " with " + std::string(T::TypeName));
            return kNone;
        }
        return table->keys;
    }

    // Drops every table and starts a new generation, so that the lookup indexes built over the
    // old tables are rebuilt. The game never unloads; tests and tools start afresh with it.
    static void Clear();
    static uint64_t Generation() { return generation_; }

private:
    static constexpr std::string_view kMissingTable = "Table not loaded";

    struct TableBase {
        virtual ~TableBase() = default;
        std::string reported; // the last warning about the table's values
    };

    // "row 3 ..." (or "row at index 4 ..." for a row without a usable id) and its faults.
    static std::string RowFaults(int32_t id, size_t index, const std::vector<std::string>& faults);
    // Logs the table's faults as one warning, unless it is the one logged last for the table.
    static void ReportFaults(std::string_view table, const std::vector<std::string>& faults,
                             std::string& reported);
    template <class T> struct Table : TableBase {
        std::unordered_map<int32_t, T> rows;
        std::vector<int32_t> keys;
    };

    template <class T> static Table<T>& CreateTable() {
        auto& slot = object_set[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Table<T>>();
        return static_cast<Table<T>&>(*slot);
    }
    template <class T> static Table<T>* FindTable() {
        auto it = object_set.find(std::type_index(typeid(T)));
        return it == object_set.end() ? nullptr : static_cast<Table<T>*>(it->second.get());
    }

    inline static std::unordered_map<std::type_index, std::unique_ptr<TableBase>> object_set;
    inline static uint64_t generation_ = 0;
};
