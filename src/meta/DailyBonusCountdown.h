#pragma once
// The gift button's wait after a claim: the bonus comes back when the day of the month
// changes, which is at most 24 hours after the claim; until then the button counts down to
// that midnight.

#include <optional>
#include <string>

#include "platform/DateTime.h"

namespace MetaGame {

class DailyBonusCountdown {
public:
    // The button's caption while the bonus is claimed: "hh:mm:ss" over an hour, "mm:ss" over a
    // minute, the seconds text under it. None when the bonus is available again.
    static std::optional<std::string> Label(Platform::DateTime lastClaim, Platform::DateTime now);
};

} // namespace MetaGame
