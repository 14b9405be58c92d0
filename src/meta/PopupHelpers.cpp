/*
 * Small services shared by the meta popups: showing nodes, countdown text, delayed calls and
 * rewarded videos. The video and delay helpers go through AppCommon::instance and have a defined
 * result without it. OpenNextDayByVideo builds on ShowRewardedVideo and hands over to
 * PlayFlow::Play once the video is rewarded.
 */
#include "meta/PopupHelpers.h"

#include <cstdio>

#include "app/AdManager.h"
#include "app/AppCommon.h"
#include "app/Popup.h"
#include "app/PopupManager.h"
#include "app/SoundManager.h"
#include "meta/PlayFlow.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "player/LXUser.h"

namespace MetaGame::PopupHelpers {

void Show(Platform::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// Puts the clock on a new line under the label. Hours are not wrapped into days: 93784 seconds
// give 26:03:04, and a negative time gives 00:00:00.
std::string Countdown(std::string_view label, int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char clock[48];
    std::snprintf(clock, sizeof clock, "\n%02lld:%02lld:%02lld", (long long)(seconds / 3600),
                  (long long)(seconds / 60 % 60), (long long)(seconds % 60));
    return std::string(label) + clock;
}

void DelayOnApp(std::function<void()> action, float seconds) {
    if (App::AppCommon::instance) {
        App::AppCommon::instance->DelayCall(std::move(action), seconds);
        return;
    }
    // Without an application the action runs at once, before this function returns.
    action();
}

void ShowRewardedVideo(std::function<void(bool)> done) {
    if (!App::AppCommon::instance) {
        Platform::Log::Warning("[PopupHelpers] no application to show a rewarded video");
        // The callback is still answered, so a caller's pending flag does not stay set.
        done(false);
        return;
    }
    App::AppCommon::instance->ShowRewardBasedVideo(std::move(done));
}

void PreloadRewardedVideo() {
    if (App::AppCommon::instance && !IsRewardedVideoReady())
        App::AppCommon::instance->RequestRewardAd();
}

bool IsRewardedVideoReady() {
    return App::AdManager::IsLoadedRewardBasedVideo();
}

void OpenNextDayByVideo(Popup& from, bool& videoPending, int popupsToClose,
                        std::function<int()> nextDay) {
    if (!from.IsOnTop() || videoPending) return;
    App::SoundManager::PlayFX_BTN();
    // The map ends with its last day: a video would move the player past it to a stage that
    // does not exist.
    if (LXUser::LastPlayDay() + 1 >= UserData::MAX_STAGE) {
        Platform::Log::Info("[PlayFlow] no day after the last one to open by video");
        return;
    }
    videoPending = true;
    // The popup and the flag are captured by reference and must outlive the video; nextDay is
    // copied.
    ShowRewardedVideo([&from, &videoPending, popupsToClose, nextDay](bool rewarded) {
        videoPending = false;
        if (!rewarded) return;
        // Reset and saved before Play, so the new day starts with no stages counted.
        LXUser::SetTodayPlayCount(0);
        LXUser::Save();
        if (from.IsOnTop())
            for (int i = 0; i < popupsToClose; ++i)
                PopupManager::HidePopup();
        // The day is asked for only now, after the video, and opens at stage 0 even if no popup
        // was closed.
        PlayFlow::Play(nextDay(), 0);
        App::AppCommon::Analytics_PurchaseNextStageDay(App::Analytics_UIFunnel::main,
                                                       LXUser::StageName);
    });
}

} // namespace MetaGame::PopupHelpers
