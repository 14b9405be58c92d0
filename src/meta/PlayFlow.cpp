/*
 * Forwards the dialogs' requests to whichever flow object is registered in current. With none
 * registered, requests to act only log a warning, and the opening time is worked out from the
 * reset-hour setting instead.
 */
#include "meta/PlayFlow.h"

#include <string>

#include "data/GameSystems.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace MetaGame {

PlayFlow* PlayFlow::current = nullptr;

namespace {
// Exists only for its initializer, which registers the hook that clears current, so a reset leaves
// no pointer to an old flow.
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { PlayFlow::current = nullptr; });
} // namespace

bool PlayFlow::Play(int day, int stage) {
    if (current) return current->PlayIngame(day, stage);
    Platform::Log::Warning("[PlayFlow] no play flow for PlayIngame(" + std::to_string(day) + ", " +
                           std::to_string(stage) + ")");
    return false;
}

void PlayFlow::Title() {
    if (current) return current->ShowTitle();
    Platform::Log::Warning("[PlayFlow] no play flow for ShowTitle()");
}

void PlayFlow::OfferReview() {
    if (!current) {
        Platform::Log::Warning("[PlayFlow] no play flow for ShowEnjoy()");
        return;
    }
    if (!current->IsReviewAsk()) current->ShowEnjoy();
}

Platform::DateTime PlayFlow::NextOpening(Platform::DateTime shownAt) {
    if (current) return current->NextAvailableTime();
    using Server::Static::GameSystems;
    int hour = KestrelUtil::ExtensionMethod::IntValue(
        GameSystems::Get(GameSystems::ID::PLAY_RESET_TIME_HOUR));
    return NextOpeningAfter(shownAt, hour);
}

// With hour 5, 03:00 gives today's 05:00 and 10:30 gives tomorrow's. At exactly 05:00 the result
// is now itself.
Platform::DateTime PlayFlow::NextOpeningAfter(Platform::DateTime now, int hour) {
    Platform::DateTime opening = now.Date().AddHours(hour);
    return opening >= now ? opening : opening.AddDays(1);
}

} // namespace MetaGame
