#pragma once
// The phone's games service (achievements and leaderboards). Desktop builds have none: every
// call leaves one log line and changes nothing, and the player is never signed in.

namespace App {

class GamesService {
public:
    static bool IsAuthenticated() { return false; }
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();
};

} // namespace App
