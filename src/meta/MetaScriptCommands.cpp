#include "meta/MetaScriptCommands.h"

#include <algorithm>
#include <charconv>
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

int Number(const std::string& text, const char* what) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw ScriptError(std::string(what) + " wants a whole number, not " + text);
    return value;
}

void NeedRecord(const ScriptHost& host, const char* command) {
    if (!host.Started() || !LXUser::IsInitialize())
        throw ScriptError(std::string(command) + " needs the game started first (start)");
}

// stageclear DAY STAGE REWARD BONUS COST|replay: the end of a first play priced at COST, or
// the end of a replay.
void StageClear(const ScriptCommands::Args& args, ScriptHost& host) {
    NeedRecord(host, "stageclear");
    int day = Number(args[0], "stageclear DAY"), stage = Number(args[1], "stageclear STAGE");
    int reward = Number(args[2], "stageclear REWARD"), bonus = Number(args[3], "stageclear BONUS");
    bool replay = args[4] == "replay";
    int cost = replay ? 0 : Number(args[4], "stageclear COST");
    auto* popup = PopupManager::ShowPopup<PopupStageClear>();
    if (!popup) throw ScriptError("the scene has no stage-clear popup");
    if (replay) {
        popup->SetReward(0, bonus);
        popup->SetExitOnlyState(true);
    } else {
        popup->SetDayStage(day, stage);
        popup->SetReward(reward, bonus);
        popup->SetCost(cost);
    }
    host.RunFrames(1);
}

void ShowNamed(const ScriptCommands::Args& args, ScriptHost& host) {
    NeedRecord(host, "popup");
    const std::string& name = args[0];
    Popup* shown = nullptr;
    if (name == "PopupNoCoin")
        shown = PopupManager::ShowPopup<PopupNoCoin>();
    else if (name == "PopupTutorial")
        shown = PopupManager::ShowPopup<PopupTutorial>();
    else if (name == "PopupCashShop")
        shown = PopupManager::ShowPopup<PopupCashShop>();
    else if (name == "PopupBuyItem") {
        auto* buy = PopupManager::ShowPopup<PopupBuyItem>();
        if (buy) buy->SetHint();
        shown = buy;
    } else {
        throw ScriptError("popup knows PopupNoCoin, PopupTutorial, PopupCashShop and "
                          "PopupBuyItem, not " +
                          name);
    }
    if (!shown) throw ScriptError("the scene has no " + name);
    host.RunFrames(1);
}

// reward coin|hint N [extra]: the reward popup as a gift shows it, with the offer to double it
// by video when extra is given. Nothing is paid: the gift flows set the payout.
void Reward(const ScriptCommands::Args& args, ScriptHost& host) {
    NeedRecord(host, "reward");
    using Server::Static::RewardType;
    if (args[0] != "coin" && args[0] != "hint")
        throw ScriptError("reward coin|hint N [extra], not " + args[0]);
    bool extra = args.size() > 2;
    if (extra && args[2] != "extra")
        throw ScriptError("reward coin|hint N [extra], not " + args[2]);
    auto* alert = PopupManager::ShowPopup<PopupRewardAlert>();
    if (!alert) throw ScriptError("the scene has no reward popup");
    alert->SetReward(args[0] == "coin" ? RewardType::Coin : RewardType::Hint,
                     Number(args[1], "reward N"), extra);
    if (alert->m_Title)
        alert->m_Title->SetText(KestrelUtil::ExtensionMethod::Locale("REWARD_TITLE"));
    host.RunFrames(1);
}

// coins N / hints N: sets the balance, as a payment or a purchase would.
void SetBalance(const ScriptCommands::Args& args, ScriptHost& host, bool coins) {
    NeedRecord(host, coins ? "coins" : "hints");
    int value = Number(args[0], coins ? "coins" : "hints");
    static int serial = 0;
    const std::string key = "driver#" + std::to_string(++serial);
    const Currency currency = coins ? Currency::Coins : Currency::Hints;
    const int64_t change = int64_t(std::max(value, 0)) - Ledger::Balance(currency);
    if (change >= 0)
        Ledger::Pay({key, currency, int32_t(change)});
    else
        Ledger::Charge(key, currency, int32_t(-change));
    host.RunFrames(1);
}

void Hud(const ScriptCommands::Args& args, ScriptHost& host) {
    if (!host.Started()) throw ScriptError("hud needs the game started first (start)");
    if (args[0] == "show")
        TopHud::Show(args.size() > 1 ? float(Number(args[1], "hud show")) : 0);
    else if (args[0] == "hide")
        TopHud::Hide();
    else if (args[0] == "hints")
        TopHud::ShowHintHud();
    else if (args[0] == "mission" && args.size() > 1)
        TopHud::ShowMissionFx(0, Number(args[1], "hud mission"), true);
    else
        throw ScriptError("hud show [SECONDS]|hide|hints|mission SECONDS, not " + args[0]);
    host.RunFrames(1);
}
} // namespace

void MetaScriptCommands::Register() {
    ScriptCommands::AddCommand("stageclear", "stageclear DAY STAGE REWARD BONUS COST|replay", 5, 5,
                               StageClear);
    ScriptCommands::AddCommand(
        "popup", "popup PopupNoCoin|PopupTutorial|PopupCashShop|PopupBuyItem", 1, 1, ShowNamed);
    ScriptCommands::AddCommand("reward", "reward coin|hint N [extra]", 2, 3, Reward);
    ScriptCommands::AddCommand("coins", "coins N", 1, 1,
                               [](auto& args, auto& host) { SetBalance(args, host, true); });
    ScriptCommands::AddCommand("hints", "hints N", 1, 1,
                               [](auto& args, auto& host) { SetBalance(args, host, false); });
    ScriptCommands::AddCommand("hud", "hud show [SECONDS]|hide|hints|mission SECONDS", 1, 2, Hud);
}

} // namespace MetaGame
