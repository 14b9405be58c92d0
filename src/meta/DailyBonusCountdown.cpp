#include "meta/DailyBonusCountdown.h"

#include <cstdint>

#include "kestrel/ExtensionMethod.h"
#include "kestrel/TextFormat.h"

namespace MetaGame {

using KestrelUtil::TextFormat;

std::optional<std::string> DailyBonusCountdown::Label(Platform::DateTime lastClaim,
                                                      Platform::DateTime now) {
    Platform::DateTime next = lastClaim.AddDays(1);
    if (next.Day() == now.Day()) return std::nullopt;
    // The gift comes back at the first midnight after the claim, never later than a day after
    // it, so that is the moment the button counts down to.
    int64_t secs = lastClaim.Date().AddDays(1).SecondsSince(now);
    if (secs > 3600)
        return TextFormat::Format("{0:00}:{1:00}:{2:00}", {secs / 3600, secs / 60 % 60, secs % 60});
    if (secs > 60) return TextFormat::Format("{0:00}:{1:00}", {secs / 60, secs % 60});
    if (secs >= 1)
        return TextFormat::Format(KestrelUtil::ExtensionMethod::Locale("COMMON_SEC"), {secs});
    return std::nullopt;
}

} // namespace MetaGame
