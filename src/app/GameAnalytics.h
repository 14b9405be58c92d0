/*
 * Declares the sources and screens that reports can name, and the static calls that send them.
 * Each X list is expanded by FINDLET_NAMED_ENUM into an enumeration whose entry names the source
 * file appends to a fixed prefix, so an entry is both a C++ identifier and the end of an event
 * name. The class repeats the three enumerations as member aliases, which lets code reach them
 * through a class derived from it. It has no data members, and no call returns whether its event
 * was sent.
 */
#pragma once
// The game's analytics vocabulary: the report operations that screens call, reached as members
// of the application class (AppCommon::Analytics_StageStart, Findlet::Analytics_Acquire::clear).
// Each sends nothing while the backend is not available.

#include <cstdint>
#include <string>

#include "kestrel/EnumNames.h"

namespace App {

// Their names, not their numbers, are part of the reported event names.
#define FINDLET_ANALYTICS_ACQUIRE(X)                                                               \
    X(none, 0)                                                                                     \
    X(clear, 1)                                                                                    \
    X(ads, 2)                                                                                      \
    X(share, 3)                                                                                    \
    X(ads_shop, 4)                                                                                 \
    X(mission, 5)                                                                                  \
    X(daily_bonus, 6)                                                                              \
    X(daily_bonus_extra, 7)                                                                        \
    X(msg, 8)
// Renaming an entry renames its event: clear is reported as "coin_get_acquire_clear", and a new
// spelling would start a separate event.
FINDLET_NAMED_ENUM(Analytics_Acquire, FINDLET_ANALYTICS_ACQUIRE)

#define FINDLET_ANALYTICS_UI_PATH(X)                                                               \
    X(none, 0)                                                                                     \
    X(ranking, 1)                                                                                  \
    X(achievement, 2)                                                                              \
    X(stage_clear, 4)                                                                              \
    X(daily_bonus, 5)                                                                              \
    X(daily_bonus_extra, 6)                                                                        \
    X(attend_bonus, 7)                                                                             \
    X(attend_bonus_extra, 8)                                                                       \
    X(easymode, 9)
FINDLET_NAMED_ENUM(Analytics_UI_PATH, FINDLET_ANALYTICS_UI_PATH)

#define FINDLET_ANALYTICS_UI_FUNNEL(X)                                                             \
    X(none, 0)                                                                                     \
    X(popup, 1)                                                                                    \
    X(review, 4)                                                                                   \
    X(main, 5)                                                                                     \
    X(stageclear, 6)                                                                               \
    X(daily_bonus, 7)                                                                              \
    X(message, 8)                                                                                  \
    X(attend_bonus, 9)
FINDLET_NAMED_ENUM(Analytics_UIFunnel, FINDLET_ANALYTICS_UI_FUNNEL)

class GameAnalytics {
public:
    using Analytics_Acquire = App::Analytics_Acquire;
    using Analytics_UI_PATH = App::Analytics_UI_PATH;
    using Analytics_UIFunnel = App::Analytics_UIFunnel;

    // The file name goes out unchanged as the event's stage parameter.
    static void Analytics_StageStart(const std::string& fileName);
    // Sends one event for the clear and, when isMissionClear is true, a second one for the bonus
    // mission, with the stage name written differently. The two are therefore not matched by
    // comparing their stage values directly.
    static void Analytics_StageClear(const std::string& fileName, bool isMissionClear);
    // Each source has its own event, told apart by name and not by a parameter.
    static void Analytics_CoinGetAcquire(Analytics_Acquire path, int amount);
    // The path becomes the end of the name: ranking gives "ui_click_ranking".
    static void Analytics_UiClick(Analytics_UI_PATH path);
    static void Analytics_DailyBonus();
    // Takes a funnel entry, not an acquire entry, though both lists contain daily_bonus; here it
    // gives "ex_reward_daily_bonus".
    static void Analytics_RewardExtra(Analytics_UIFunnel path);
    // The id ends the event name, so every distinct id makes a distinct event: "3" gives
    // "gift_timer_tier_3".
    static void Analytics_GiftTimer(const std::string& id); // the message id as it is written
    static void Analytics_Report();
    // Using and buying a hint are separate events and neither call makes the other, so a caller
    // reports each where it happens.
    static void Analytics_UseItemHint(const std::string& fileName);
    static void Analytics_PurchaseItemHint(const std::string& fileName);
    static void Analytics_PurchaseStageExtend(const std::string& fileName);
    // Sends two events: one that carries the stage, and one whose name ends in the path and
    // carries no stage, such as "stage_next_purchase_popup".
    static void Analytics_PurchaseNextStageDay(Analytics_UIFunnel path,
                                               const std::string& fileName);
    // Once per installation: the preference "SEND_COMMINGSOON" remembers it was sent.
    static void Analytics_ComingSoon();
    // The service's standard virtual-currency events; name is "CASH" or "HINT".
    static void Analytics_EarnVirtualCurrency(const std::string& name, int64_t amount);
    // The amount is sent as passed, with no change of sign: 30 goes out as 30, and the event name
    // alone tells spending from earning.
    static void Analytics_SpendVirtualCurrency(const std::string& name, int64_t amount);

    // Events that go out whether or not the backend is available (start-up and rating funnels).
    static void LogEventDirect(const std::string& name);
};

} // namespace App
