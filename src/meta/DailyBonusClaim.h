#pragma once
// Taking the day's gift: the draw, the reward popup with its offer to double the gift by video,
// the payout (the plain gift when the popup closes, its other half after a watched video) and
// the save.

struct Grant;

namespace MetaGame {

class PopupRewardAlert;

class DailyBonusClaim {
public:
    // Stamps the claim, draws the gift and shows it; false, with nothing claimed, when the
    // daily-bonus table has no row to give.
    static bool Claim();

private:
    static void Offer(PopupRewardAlert& popup, const ::Grant& gift);
    // The plain gift has been paid: the notice, the save and the banner.
    static void Granted(const ::Grant& gift);
    static void Double(const ::Grant& gift);
};

} // namespace MetaGame
