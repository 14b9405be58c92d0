/*
 * Lets scripts open the play loop's popups, set the coin and hint balances and drive the top HUD.
 * Register ties each command name to its usage text, its parameter list and a handler. The
 * handlers read their arguments by position, so a parameter list and the indexes in its handler
 * must change together. Each handler ends by running one frame, and those that open a popup stop
 * the script with a ScriptError when the scene has none.
 */
#include "meta/MetaScriptCommands.h"

#include <algorithm>
#include <string>

#include "app/PopupManager.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupBuyItem.h"
#include "meta/PopupCashShop.h"
#include "meta/PopupNoCoin.h"
#include "meta/PopupRewardAlert.h"
#include "meta/PopupStageClear.h"
#include "meta/PopupTutorial.h"
#include "meta/TopHud.h"
#include "platform/ScriptCommands.h"
#include "platform/Text.h"
#include "player/LXUser.h"
#include "player/Ledger.h"

namespace MetaGame {

namespace {
using Platform::ScriptCommands;
using Platform::ScriptError;
using Platform::ScriptHost;

// Shared by the registration and by the error in Hud, so both show the same usage.
constexpr const char* kHudUsage = "hud show [SECONDS]|hide|hints|mission SECONDS";

// stageclear DAY STAGE REWARD BONUS COST|replay: the end of a first play priced at COST, or
// the end of a replay.
void StageClear(const ScriptCommands::Args& args, ScriptHost& host) {
    int day = args.Int(0), stage = args.Int(1), reward = args.Int(2), bonus = args.Int(3);
    // Tested before the cost is read, because the fifth argument is either a number or this word.
    bool replay = args[4] == "replay";
    int cost = replay ? 0 : args.Int(4);
    auto* popup = PopupManager::ShowPopup<PopupStageClear>();
    if (!popup) throw ScriptError("the scene has no stage-clear popup");
    if (replay) {
        // A replay passes on only the bonus; DAY, STAGE and REWARD must still be given but are not
        // used. "stageclear 2 3 10 5 replay" calls SetReward(0, 5), while "stageclear 2 3 10 5 40"
        // calls SetReward(10, 5) and SetCost(40).
        popup->SetReward(0, bonus);
        popup->SetExitOnlyState(true);
    } else {
        popup->SetDayStage(day, stage);
        popup->SetReward(reward, bonus);
        popup->SetCost(cost);
    }
    host.RunFrames(1);
}

// The name is already limited by the OneOf list in Register, so the last branch takes whatever is
// left as PopupBuyItem. A name added to that list needs a branch of its own here.
void ShowNamed(const ScriptCommands::Args& args, ScriptHost& host) {
    const std::string& name = args[0];
    Popup* shown = nullptr;
    if (name == "PopupNoCoin")
        shown = PopupManager::ShowPopup<PopupNoCoin>();
    else if (name == "PopupTutorial")
        shown = PopupManager::ShowPopup<PopupTutorial>();
    else if (name == "PopupCashShop")
        shown = PopupManager::ShowPopup<PopupCashShop>();
    else {
        auto* buy = PopupManager::ShowPopup<PopupBuyItem>();
        // Fills in the texts only; no OK action is set here, so the command does not arrange a
        // purchase.
        if (buy) buy->SetHint();
        shown = buy;
    }
    if (!shown) throw ScriptError("the scene has no " + name);
    host.RunFrames(1);
}

// reward coin|hint N [extra]: the reward popup as a gift shows it, with the offer to double it
// by video when extra is given. Nothing is paid: the gift flows set the payout.
void Reward(const ScriptCommands::Args& args, ScriptHost& host) {
    using Server::Static::RewardType;
    // Being present is enough, as the parameter list accepts no other word in third place.
    bool extra = args.size() > 2;
    auto* alert = PopupManager::ShowPopup<PopupRewardAlert>();
    if (!alert) throw ScriptError("the scene has no reward popup");
    alert->SetReward(args[0] == "coin" ? RewardType::Coin : RewardType::Hint, args.Int(1), extra);
    if (alert->m_Title)
        alert->m_Title->SetText(KestrelUtil::ExtensionMethod::Locale("REWARD_TITLE"));
    host.RunFrames(1);
}

// coins N / hints N: sets the balance, as a payment or a purchase would.
void SetBalance(const ScriptCommands::Args& args, ScriptHost& host, bool coins) {
    int value = args.Int(0);
    // Gives each call in this run its own ledger key, so that setting the same balance twice does
    // not reuse one.
    static int serial = 0;
    const std::string key = "driver#" + std::to_string(++serial);
    const Currency currency = coins ? Currency::Coins : Currency::Hints;
    // The ledger takes changes, not totals, so the difference is booked. With a balance of 120,
    // "coins 200" pays 80 and "coins 50" charges 70; a negative N counts as 0. The subtraction is
    // done in 64 bits and narrowed afterwards.
    const int64_t change = int64_t(std::max(value, 0)) - Ledger::Balance(currency);
    if (change >= 0)
        Ledger::Pay({key, currency, int32_t(change)});
    else
        Ledger::Charge(key, currency, int32_t(-change));
    host.RunFrames(1);
}

void Hud(const ScriptCommands::Args& args, ScriptHost& host) {
    bool seconds = args.size() > 1, mission = args[0] == "mission";
    // The parameter list can only mark SECONDS as optional; this check ties it to the mode. It is
    // required with mission, allowed with show and refused with hide and hints, so "hud mission"
    // and "hud hide 5" both throw.
    if (seconds ? !(mission || args[0] == "show") : mission)
        throw ScriptError("usage: " + std::string(kHudUsage));
    if (args[0] == "show")
        TopHud::Show(seconds ? float(args.Int(1)) : 0);
    else if (args[0] == "hide")
        TopHud::Hide();
    else if (args[0] == "hints")
        TopHud::ShowHintHud();
    else
        TopHud::ShowMissionFx(0, args.Int(1), true);
    host.RunFrames(1);
}
} // namespace

// Binds the names to the handlers above. The OneOf lists matter to the handlers: ShowNamed and
// Reward do not check their words again and treat an unmatched one as the last choice.
void MetaScriptCommands::Register() {
    using P = ScriptCommands::Param;
    constexpr unsigned kRecord = ScriptCommands::kRecord;
    ScriptCommands::AddCommand("stageclear",
                               {"stageclear DAY STAGE REWARD BONUS COST|replay",
                                {P::Whole("DAY"), P::Whole("STAGE"), P::Whole("REWARD"),
                                 P::Whole("BONUS"), P::Whole("COST", 0).Or("replay")},
                                {},
                                kRecord},
                               StageClear);
    ScriptCommands::AddCommand(
        "popup",
        {"popup PopupNoCoin|PopupTutorial|PopupCashShop|PopupBuyItem",
         {P::OneOf("NAME", {"PopupNoCoin", "PopupTutorial", "PopupCashShop", "PopupBuyItem"})},
         {},
         kRecord},
        ShowNamed);
    ScriptCommands::AddCommand("reward",
                               {"reward coin|hint N [extra]",
                                {P::OneOf("KIND", {"coin", "hint"}), P::Whole("N"),
                                 P::OneOf("EXTRA", {"extra"}).Optional()},
                                {},
                                kRecord},
                               Reward);
    // Coins and hints share one handler; the flag picks the currency.
    ScriptCommands::AddCommand("coins", {"coins N", {P::Whole("N")}, {}, kRecord},
                               [](auto& args, auto& host) { SetBalance(args, host, true); });
    ScriptCommands::AddCommand("hints", {"hints N", {P::Whole("N")}, {}, kRecord},
                               [](auto& args, auto& host) { SetBalance(args, host, false); });
    ScriptCommands::AddCommand("hud",
                               {kHudUsage,
                                {P::OneOf("MODE", {"show", "hide", "hints", "mission"}),
                                 P::Whole("SECONDS", 0).Optional()},
                                {},
                                ScriptCommands::kStart},
                               Hud);
}

} // namespace MetaGame
