#pragma once
// The in-game header (hints, coins, answer counter, mission timer, result flash, hint mode) as
// the stage flow and the grid reach it. The in-game screen's controller fills these in when it
// is created; a call with nothing behind it logs one line and does nothing, so the puzzle core
// runs (and is tested) without the in-game screen.

#include <functional>
#include <string>

namespace Vellum::WordSearch {

struct StageHeader {
    std::function<void()> ResetStageCoins; // the coins picked up in this stage back to 0
    std::function<void(int size, const std::string& fn, int stg)> SetStage;
    std::function<void()> RefreshText;
    std::function<void(std::function<void()> onExpired, int missionLimit)> StartTimer;
    std::function<void(int cur, int total)> SetAnswerCnt;
    std::function<void(bool isSuccess)> ShowResultFX;
    std::function<void(bool on)> SetHintMode;

    // The header the game talks to; the in-game controller assigns its hooks here.
    static StageHeader& Current();

    void CallResetStageCoins() const;
    void CallSetStage(int size, const std::string& fn, int stg) const;
    void CallRefreshText() const;
    void CallStartTimer(std::function<void()> onExpired, int missionLimit) const;
    void CallSetAnswerCnt(int cur, int total) const;
    void CallShowResultFX(bool isSuccess) const;
    void CallSetHintMode(bool on) const;
};

} // namespace Vellum::WordSearch
