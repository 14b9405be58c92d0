/*
 * Makes the data layer known to the engine: loader components go to the class registry, settings
 * and fetched data to the inspector. Values are handed over as functions rather than copies, so
 * they read the tables and the server data at the time they are called.
 */
#include "data/DataClasses.h"

#include "data/Database.h"
#include "data/FLDatabase.h"
#include "data/GameSystems.h"
#include "data/ServerData.h"
#include "data/ServerStatic.h"
#include "data/Systems.h"
#include "platform/Inspector.h"

namespace {
using Platform::Inspector;

// Every key of a key-value table as "<Class>.<KEY>", e.g. "GameSystems.PLAY_COST".
template <class Row> void RegisterSettings(std::string_view name, std::string_view qualified) {
    for (const auto& entry : EnumNameTable(typename Row::ID{})) {
        // NONE and MAX mark the ends of the enum and are not settings, so they get no entry.
        if (entry.value == Row::ID::NONE || entry.value == Row::ID::MAX) continue;
        std::string key(entry.name);
        // The lambda outlives this loop, so it captures its own copy of the id.
        auto id = entry.value;
        Inspector::RegisterStatic(
            std::string(name) + "." + key, [id] { return Row::Get(id); },
            std::string(qualified) + "." + key);
    }
}

void RegisterDataStatics() {
    Inspector::RegisterStatic("ServerStatic.initialized", [] { return ServerStatic::initialized; });
    RegisterSettings<Server::Static::GameSystems>("GameSystems", "Server.Static.GameSystems");
    RegisterSettings<Statics::Systems>("Systems", "Statics.Systems");
    // What this process fetched: the messages as "id type tm cash", the rewards by id.
    Inspector::RegisterStatic("ServerData.messageList", [] {
        // Starting from an explicit array makes an empty message list come out as [] and not as
        // null.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (auto& m : ServerData::singleton().messageList)
            list.push_back(m.id + " " + std::to_string(m.type) + " " + m.tm + " " +
                           std::to_string(m.cash));
        return list;
    });
    Inspector::RegisterStatic("ServerData.connectReward", [] {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (auto& [id, reward] : ServerData::singleton().connectReward)
            list.push_back(id);
        return list;
    });
}
} // namespace

void RegisterDataClasses() {
    App::Database::Reflect();
    FLDatabase::Reflect();
    RegisterDataStatics();
}
