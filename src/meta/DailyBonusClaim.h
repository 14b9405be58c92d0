#pragma once
// Taking the day's gift: the draw, the reward popup with its offer to double the gift by video,
// the payout (plain when the popup closes, or doubled after a watched video, never both) and
// the save.

namespace Server::Static {
struct DailyBonus;
}

namespace MetaGame {

class DailyBonusClaim {
public:
    // Stamps the claim, draws the gift and shows it; false, with nothing claimed, when the
    // daily-bonus table has no row to give.
    static bool Claim();

private:
    static void Grant(const Server::Static::DailyBonus& reward);
    static void Double(const Server::Static::DailyBonus& reward);
    // Pays amount of the reward's kind; false for a kind the game does not pay.
    static bool Pay(const Server::Static::DailyBonus& reward, int amount, bool doubled);
};

} // namespace MetaGame
