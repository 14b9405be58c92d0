/*
 * Zeroes the per-stage counters and publishes three of the record's values to the inspector. Each
 * is registered as a lambda that reads the static when it is called, so a print shows the value of
 * that moment, not of registration.
 */
#include "ingame/PlayData.h"

#include <nlohmann/json.hpp>

#include "platform/Inspector.h"

namespace InGame {

void PlayData::Reset() {
    collectCount_1 = collectCount_2 = collectCount_3 = collectCount_4 = 0;
    collectCount_5 = collectCount_6 = collectCount_7 = collectCount_8 = 0;
    playtime = 0;
    score = combo = max_combo = 0;
    itemCount_1 = itemCount_2 = itemCount_3 = 0;
}

void PlayData::Reflect() {
    using Platform::Inspector;
    using Json = nlohmann::ordered_json;
    Inspector::RegisterStatic(
        "PlayData.getCash", [] { return Json(getCash); }, "InGame.PlayData.getCash");
    Inspector::RegisterStatic(
        "PlayData.IsPause", [] { return Json(IsPause); }, "InGame.PlayData.IsPause");
    Inspector::RegisterStatic(
        "PlayData.IsPlaying", [] { return Json(IsPlaying); }, "InGame.PlayData.IsPlaying");
}

} // namespace InGame
