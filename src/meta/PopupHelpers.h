#pragma once
// Small pieces the play loop's dialogs share: a null-tolerant show, the
// countdown caption, and the application's delayed calls and rewarded videos.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace MetaGame {
class Popup;
}

namespace Platform {
class Node;
} // namespace Platform

namespace MetaGame::PopupHelpers {

void Show(Platform::Node* node, bool shown);

// "label\nHH:MM:SS" for the seconds left.
std::string Countdown(std::string_view label, int64_t seconds);

// Runs action after seconds on the application object, which outlives the dialogs that
// close meanwhile; at once when there is no application (tools and tests without one).
void DelayOnApp(std::function<void()> action, float seconds);

// A rewarded video through the application; done(true) only when the reward was earned.
void ShowRewardedVideo(std::function<void(bool)> done);
// Asks for a rewarded video to be loaded unless one is ready.
void PreloadRewardedVideo();
bool IsRewardedVideoReady();

// The next day's first stage for a rewarded video, offered by `from`: once the reward is earned
// today's count starts again, the record is saved, the popups the offer stands on (`from` and
// those under it, `popupsToClose` in all) close while `from` is still on top, and nextDay()
// opens. `videoPending` blocks a second press until the video has answered.
void OpenNextDayByVideo(Popup& from, bool& videoPending, int popupsToClose,
                        std::function<int()> nextDay);

} // namespace MetaGame::PopupHelpers
