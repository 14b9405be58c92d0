/*
 * Defines the header's hooks, each under its own name, and empties them together when
 * GameManager's engine reset asks for it.
 */
#include "puzzle/HeaderHooks.h"

namespace Vellum::WordSearch {

Platform::Hook<void()> HeaderHooks::ResetStageCoins{"HeaderHooks.ResetStageCoins"};
Platform::Hook<void(int, const std::string&, int)> HeaderHooks::SetStage{"HeaderHooks.SetStage"};
Platform::Hook<void()> HeaderHooks::RefreshText{"HeaderHooks.RefreshText"};
Platform::Hook<void(std::function<void()>, int)> HeaderHooks::StartTimer{"HeaderHooks.StartTimer"};
Platform::Hook<void(int, int)> HeaderHooks::SetAnswerCnt{"HeaderHooks.SetAnswerCnt"};
Platform::Hook<void(bool)> HeaderHooks::ShowResultFX{"HeaderHooks.ShowResultFX"};
Platform::Hook<void(bool)> HeaderHooks::SetHintMode{"HeaderHooks.SetHintMode"};

// A hook added above needs a line here too: left out, it would keep its function, and whatever
// that captured, into the next engine.
void HeaderHooks::Clear() {
    ResetStageCoins.Clear();
    SetStage.Clear();
    RefreshText.Clear();
    StartTimer.Clear();
    SetAnswerCnt.Clear();
    ShowResultFX.Clear();
    SetHintMode.Clear();
}

} // namespace Vellum::WordSearch
