#pragma once
// What the popups of the play loop ask of the flow around a stage, which the main screen's
// controller owns and assigns when it wakes (Platform::Hook): start a stage, go back to the main
// screen, offer the rate prompt, and when the next day of stages opens.

#include "platform/DateTime.h"
#include "platform/Hook.h"

namespace MetaGame {

struct PlayFlow {
    // False when the stage could not be started (its level unreadable).
    static Platform::Hook<bool(int day, int stage)> Play;
    static Platform::Hook<void()> Title;
    // The rate-the-game prompt, unless the player was already asked.
    static Platform::Hook<void()> OfferReview;
    static Platform::Hook<Platform::DateTime()> NextOpening;

    static void Clear(); // every hook, as when the main screen goes
};

} // namespace MetaGame
