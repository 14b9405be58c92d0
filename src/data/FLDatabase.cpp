/*
 * Adds the game's own tables to the loader by overriding ParseStatic, which LoadTables calls for
 * each table text it has read.
 */
#include "data/FLDatabase.h"

#include "data/DailyBonus.h"
#include "data/GameSystems.h"
#include "data/MessageReward.h"
#include "data/Mission.h"
#include "data/ServerStatic.h"
#include "platform/ClassRegistry.h"

void FLDatabase::ParseStatic(const std::string& key, std::string_view jsonString) {
    // The base takes systems and locale; none of the names below repeats those, so a table is
    // parsed once at most.
    Database::ParseStatic(key, jsonString);
    using namespace Server::Static;
    if (key == "game_systems")
        ServerStatic::Parse<GameSystems>(jsonString);
    else if (key == "missions")
        ServerStatic::Parse<Mission>(jsonString);
    else if (key == "daily_bonus")
        ServerStatic::Parse<DailyBonus>(jsonString);
    else if (key == "message_reward")
        ServerStatic::Parse<MessageReward>(jsonString);
}

void FLDatabase::Reflect() {
    Platform::ClassBuilder<FLDatabase>("FLDatabase").Base<App::Database>();
}
