#pragma once
// Calls from the in-game screen into screens and services that this build does not have yet
// (the main screen, the top HUD, the shop popups, adverts, analytics): each leaves one log
// line naming the call, so a scenario can see that it was made.

#include <string_view>

namespace InGame {

void PendingCall(std::string_view call);

} // namespace InGame
