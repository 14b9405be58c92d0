#pragma once
// What the popups of the play loop ask of the flow around a stage, which the main screen's
// controller owns: start a stage, go back to the main screen, the next day's opening time,
// and the rate prompt of the application.

#include "platform/DateTime.h"

namespace MetaGame {

class PlayFlow {
public:
    virtual ~PlayFlow() = default;
    // False when the stage could not be started (its level unreadable).
    virtual bool PlayIngame(int day, int stage) = 0;
    virtual void ShowTitle() = 0;
    virtual Platform::DateTime NextAvailableTime() = 0;
    // The rate-the-game prompt and whether the player was already asked.
    virtual bool IsReviewAsk() = 0;
    virtual void ShowEnjoy() = 0;

    // The flow's owner registers itself here; none until the main screen exists.
    static PlayFlow* current;

    // Reach the flow, or log one line naming the call when there is none yet; true when the
    // stage started.
    static bool Play(int day, int stage);
    static void Title();
    // Offers the rate prompt unless the player was already asked.
    static void OfferReview();
    // The flow's opening time; without a flow, the first opening after shownAt by the reset
    // hour, which a countdown started at shownAt runs down to.
    static Platform::DateTime NextOpening(Platform::DateTime shownAt);
    // A day of play opens at hour:00: today's when it is still ahead, else tomorrow's.
    static Platform::DateTime NextOpeningAfter(Platform::DateTime now, int hour);
};

} // namespace MetaGame
