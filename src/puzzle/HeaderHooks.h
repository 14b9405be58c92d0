#pragma once
// The in-game header (hints, coins, answer counter, mission timer, result flash, hint mode) as
// the stage flow and the grid reach it: hooks that the in-game screen's controller assigns when
// it wakes, so that the puzzle core runs (and is tested) without the in-game screen.

#include <functional>
#include <string>

#include "platform/Hook.h"

namespace Vellum::WordSearch {

struct HeaderHooks {
    static Platform::Hook<void()> ResetStageCoins; // the coins picked up in this stage back to 0
    static Platform::Hook<void(int size, const std::string& fn, int stg)> SetStage;
    static Platform::Hook<void()> RefreshText;
    static Platform::Hook<void(std::function<void()> onExpired, int missionLimit)> StartTimer;
    static Platform::Hook<void(int cur, int total)> SetAnswerCnt;
    static Platform::Hook<void(bool isSuccess)> ShowResultFX;
    static Platform::Hook<void(bool on)> SetHintMode;

    static void Clear(); // every hook, as when the in-game screen goes
};

} // namespace Vellum::WordSearch
