#pragma once
// The phone's games service (achievements, leaderboards and its sign-in). Desktop builds have
// none: every call leaves one log line and tells the player, in a short notice, that it is not
// available on this device; the player is never signed in.

namespace App {

class GamesService {
public:
    static bool IsAuthenticated() { return false; }
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();
    static void SignIn();
};

} // namespace App
