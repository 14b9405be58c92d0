/*
 * Answers each request for a games service screen with an informational log line and opens
 * nothing.
 */
#include "app/GamesService.h"

#include "platform/Log.h"

namespace App {

void GamesService::ShowAchievementsUI() {
    Platform::Log::Info("[GamesService] achievements screen: no games service on this device");
}

void GamesService::ShowLeaderboardUI() {
    Platform::Log::Info("[GamesService] leaderboard screen: no games service on this device");
}

} // namespace App
