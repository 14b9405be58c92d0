// The static table parser and the lookups over what it stored, on any table text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/DailyBonus.h"
#include "data/GameSystems.h"
#include "data/Locale.h"
#include "data/MessageReward.h"
#include "data/Mission.h"
#include "data/ServerStatic.h"
#include "data/Systems.h"
#include "kestrel/ExtensionMethod.h"

// Parses one text as six kinds of table in turn, so each parser also meets text meant for another.
// The lookups then run over whatever rows were kept.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace Server::Static;
    // The tables outlive one call; rows left from the previous input would make a result
    // impossible to replay from its own file.
    ServerStatic::Clear();
    ServerStatic::Parse<Statics::Systems>(text);
    ServerStatic::Parse<Statics::Locale>(text);
    ServerStatic::Parse<GameSystems>(text);
    ServerStatic::Parse<Mission>(text);
    ServerStatic::Parse<DailyBonus>(text);
    ServerStatic::Parse<MessageReward>(text);
    // These fixed ids may have no row in the input; the results are ignored, as the lookup only
    // has to return.
    Statics::Systems::Get(Statics::Systems::ID::HELP_TO);
    GameSystems::Get(GameSystems::ID::PLAY_COST);
    for (int32_t id : ServerStatic::GetKeys<DailyBonus>()) {
        if (!ServerStatic::Get<DailyBonus>(id)) __builtin_trap(); // every listed id has its row
    }
    for (int32_t id : ServerStatic::GetKeys<Statics::Locale>()) {
        const auto* row = ServerStatic::Get<Statics::Locale>(id);
        KestrelUtil::ExtensionMethod::Locale(row->key);
    }
    KestrelUtil::ExtensionMethod::IntValue(text);
    return 0;
}
