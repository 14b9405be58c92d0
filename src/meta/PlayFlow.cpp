/*
 * Defines the four hooks through which popups reach the play flow, each labelled with its own
 * name, and empties them together in Clear.
 */
#include "meta/PlayFlow.h"

namespace MetaGame {

Platform::Hook<bool(int, int)> PlayFlow::Play{"PlayFlow.Play"};
Platform::Hook<void()> PlayFlow::Title{"PlayFlow.Title"};
Platform::Hook<void()> PlayFlow::OfferReview{"PlayFlow.OfferReview"};
Platform::Hook<Platform::DateTime()> PlayFlow::NextOpening{"PlayFlow.NextOpening"};

void PlayFlow::Clear() {
    Play.Clear();
    Title.Clear();
    OfferReview.Clear();
    NextOpening.Clear();
}

} // namespace MetaGame
