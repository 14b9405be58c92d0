#include "puzzle/HeaderHooks.h"

#include "platform/Log.h"

namespace Vellum::WordSearch {
namespace {

template <class Hook, class... Args>
void CallHook(const Hook& hook, const char* name, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
    else
        Platform::Log::Info(std::string("[StageHeader] no in-game header: ") + name + " skipped");
}

} // namespace

StageHeader& StageHeader::Current() {
    static StageHeader header;
    return header;
}

void StageHeader::CallResetStageCoins() const {
    CallHook(ResetStageCoins, "ResetStageCoins");
}
void StageHeader::CallSetStage(int size, const std::string& fn, int stg) const {
    CallHook(SetStage, "SetStage", size, fn, stg);
}
void StageHeader::CallRefreshText() const {
    CallHook(RefreshText, "RefreshText");
}
void StageHeader::CallStartTimer(std::function<void()> onExpired, int missionLimit) const {
    CallHook(StartTimer, "StartTimer", std::move(onExpired), missionLimit);
}
void StageHeader::CallSetAnswerCnt(int cur, int total) const {
    CallHook(SetAnswerCnt, "SetAnswerCnt", cur, total);
}
void StageHeader::CallShowResultFX(bool isSuccess) const {
    CallHook(ShowResultFX, "ShowResultFX", isSuccess);
}
void StageHeader::CallSetHintMode(bool on) const {
    CallHook(SetHintMode, "SetHintMode", on);
}

} // namespace Vellum::WordSearch
