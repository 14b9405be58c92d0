/*
 * Runs the coin and hint strips at the top of the screen and the mission card. The HUD that awoke
 * last is kept in singleton, and the static methods act on it or do nothing without one. A ledger
 * watch calls Refresh on coin entries; Refresh compares the balance with the last one it saw and,
 * while the HUD is shown, starts a routine that counts the label to the new value. isShow and
 * _runningFx together decide when the coin strip goes: hiding waits for a running count, and the
 * last count to end switches the strip off.
 */
#include "meta/TopHud.h"

#include <cmath>
#include <cstdio>

#include "app/PopupManager.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupCashShop.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"
#include "player/Ledger.h"

namespace MetaGame {

using KestrelUtil::ExtensionMethod;
using Platform::Color;
using Platform::Vec2;

TopHud* TopHud::singleton = nullptr;
bool TopHud::isShow = false;

namespace {
// Statics outlive an engine reset, so without this singleton could keep pointing at a HUD of the
// previous run.
[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset([] {
    TopHud::singleton = nullptr;
    TopHud::isShow = false;
});

const Color kYellow = *Color::Parse("yellow");
const Color kRed = *Color::Parse("red");
// How far the strips move down below a notch or cut-out.
constexpr float kNotchDrop = 80;

Color Faded(Color c) {
    c.a = 0.5f;
    return c;
}

void SetNodeActive(Platform::Node* node, bool active) {
    if (node) node->SetActive(active);
}
} // namespace

void TopHud::Awake() {
    singleton = this;
    if (m_Fx) m_Fx->SetEnabled(false);
    if (m_FxHint) m_FxHint->node()->SetActive(false);
    // Hints show their gain with their own effect; coins count on the strip.
    _ledgerWatch = Ledger::Watch([](const LedgerEntry& entry) {
        if (entry.currency == Currency::Coins) Refresh();
    });
}

void TopHud::OnDestroy() {
    Ledger::Unwatch(_ledgerWatch);
    // Another HUD may have taken over singleton in its own Awake; in that case the pointer is left
    // alone, though this one's ledger watch is gone either way.
    if (singleton != this) return;
    singleton = nullptr;
}

bool TopHud::HasNotch() {
    // The half unit absorbs rounding: heights of 1280 and 1279.8 count as equal, while 1280 and
    // 1200 mean a notch.
    return std::fabs(Platform::Engine::SafeArea().h - Platform::Engine::CanvasSize().y) > 0.5f;
}

// A positive time hides the HUD again after that many seconds; with 0 it stays until something
// hides it.
void TopHud::Show(float time) {
    TopHud* hud = singleton;
    if (!hud) return;
    isShow = true;
    SetLabel(hud->m_Cash, ExtensionMethod::Grouped(LXUser::Cash()));
    SetNodeActive(hud->m_Obj, true);
    float drop = HasNotch() ? kNotchDrop : 0;
    // With a notch the coin strip stands at -110 instead of -30, and the hint strip at -90 instead
    // of -10.
    if (hud->m_Obj) hud->m_Obj->anchoredPosition = {14, -30 - drop};
    if (hud->m_HintObj) hud->m_HintObj->anchoredPosition = {14, -10 - drop};
    // A hide still pending from an earlier timed call would otherwise cut this showing short.
    if (hud->_pendingHide) hud->StopRoutine(hud->_pendingHide);
    hud->_pendingHide = 0;
    if (time > 0) {
        hud->_pendingHide = hud->DelayCall(
            [hud] {
                // Cleared first, as this call has already fired and a later Show must not try to
                // stop it.
                hud->_pendingHide = 0;
                hud->HideHud();
            },
            time);
    }
    // Each showing starts with coins only; the hint strip comes on through ShowHintHud or
    // ShowHintGetFx, which therefore have to be called after this.
    SetNodeActive(hud->m_HintObj, false);
    SetLabel(hud->m_RewardLabel, ExtensionMethod::Locale("RESULT_MISSION_NOTI"));
}

void TopHud::Hide() {
    if (singleton) singleton->HideHud();
}

void TopHud::HideHud() {
    isShow = false;
    // A running coin change hides the strip itself when it ends.
    bool counting = m_Fx && m_Fx->enabled();
    if (!counting) SetNodeActive(m_Obj, false);
    SetNodeActive(m_MissionG, false);
    SetNodeActive(m_HintObj, false);
}

void TopHud::Refresh() {
    TopHud* hud = singleton;
    if (!hud) return;
    int32_t cash = LXUser::Cash();
    if (isShow) {
        // The first balance has nothing to count from, so it is written directly.
        if (hud->prvCash == kNothingShown)
            SetLabel(hud->m_Cash, ExtensionMethod::Grouped(cash));
        else if (cash != hud->prvCash)
            hud->StartChangeFx(hud->prvCash, cash, cash > hud->prvCash);
        SetLabel(hud->m_Hint, ExtensionMethod::Grouped(LXUser::Hint()));
    }
    // Stored even while hidden, so a later count covers only its own change: 100 going to 150
    // unseen and then to 170 in view counts from 150.
    hud->prvCash = cash;
}

void TopHud::StartChangeFx(int32_t start, int32_t end, bool increase) {
    // The routine runs to its first wait at once, so the label shows in this frame.
    StartRoutine(Co_ChangeFx(start, end, increase));
}

Platform::Routine TopHud::Co_ChangeFx(int32_t start, int32_t end, bool increase) {
    ++_runningFx;
    // Taken in 64 bits, because the difference of two 32-bit values may not fit in 32.
    int64_t change = int64_t(end) - int64_t(start);
    const Vec2 from{0, 5};
    const Vec2 to = increase ? Vec2{0, 55} : Vec2{0, -45};
    const Color tint = increase ? kYellow : kRed;
    if (m_Fx) {
        // The enabled label is also the sign by which HideHud knows that a count is running.
        m_Fx->SetEnabled(true);
        m_Fx->SetText((increase ? "+" : "-") +
                      ExtensionMethod::Grouped(change < 0 ? -change : change));
    }
    // p grows by 2 per second, so a count lasts about half a second. From 100 to 40 the change is
    // -60, and at p = 0.5 the label reads 70.
    for (float p = 0; p <= 1; p += 2 * Platform::Time::deltaTime()) {
        if (m_Fx) {
            m_Fx->node()->anchoredPosition = Vec2::Lerp(from, to, p);
            m_Fx->color = Color::Lerp(tint, Faded(tint), p);
        }
        auto shown = int64_t(std::floor(double(start) + double(change) * p));
        SetLabel(m_Cash, ExtensionMethod::Grouped(shown));
        co_await Platform::NextFrame{};
    }
    co_await Platform::NextFrame{};
    --_runningFx;
    // With two changes in flight the label stays until the later one ends.
    if (m_Fx && _runningFx == 0) m_Fx->SetEnabled(false);
    // The loop can stop short of p = 1: steps of 0.06 end at 0.96. The real balance is therefore
    // written last, which also covers a change that came in meanwhile.
    SetLabel(m_Cash, ExtensionMethod::Grouped(LXUser::Cash()));
    // Does the hiding that HideHud put off while the count was running.
    if (!isShow && _runningFx == 0) SetNodeActive(m_Obj, false);
}

void TopHud::ShowHintGetFx(int cnt) {
    TopHud* hud = singleton;
    if (!hud) return;
    if (hud->m_FxHint) hud->m_FxHint->node()->SetActive(true);
    SetNodeActive(hud->m_HintObj, true);
    SetLabel(hud->m_FxHint, "+" + std::to_string(cnt));
    // The total follows half a second after the gain, so the player sees the "+" amount before the
    // sum changes.
    hud->DelayCall([hud] { SetLabel(hud->m_Hint, ExtensionMethod::Grouped(LXUser::Hint())); },
                   0.5f);
}

void TopHud::ShowHintHud() {
    TopHud* hud = singleton;
    if (!hud) return;
    // Takes away a gain label that an earlier ShowHintGetFx left on.
    if (hud->m_FxHint) hud->m_FxHint->node()->SetActive(false);
    SetNodeActive(hud->m_HintObj, true);
    SetLabel(hud->m_Hint, ExtensionMethod::Grouped(LXUser::Hint()));
}

void TopHud::ShowMissionFx(int /*reward*/, int min, bool isComplete) {
    TopHud* hud = singleton;
    if (!hud || !isComplete) return;
    SetNodeActive(hud->m_MissionG, true);
    // The card keeps the same gap below the coin strip on every screen, so that it never
    // covers the coins it tells about.
    if (hud->m_MissionG)
        hud->m_MissionG->anchoredPosition = {0, 30 - (HasNotch() ? kNotchDrop : 0)};
    if (hud->m_MissionTitle) hud->m_MissionTitle->color = kYellow;
    if (hud->m_MissionDesc) hud->m_MissionDesc->color = kYellow;
    SetNodeActive(hud->m_Complete, true);
    if (hud->m_MissionMark) hud->m_MissionMark->SetEnabled(true);
    SetLabel(hud->m_MissionTitle, ExtensionMethod::Locale("MISSION_TITLE"));
    // The value is used as seconds despite its name: 95 gives 01:35, and a negative one gives
    // 00:00.
    int seconds = min < 0 ? 0 : min;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d", seconds / 60, seconds % 60);
    std::string desc = ExtensionMethod::Locale("MISSION_CONTENTS");
    // The 5 is the length of the placeholder; a translation without it is shown unchanged.
    if (auto at = desc.find("{min}"); at != std::string::npos) desc.replace(at, 5, clock);
    SetLabel(hud->m_MissionDesc, desc);
}

void TopHud::HideMissionFx() {
    TopHud* hud = singleton;
    if (!hud || !hud->m_MissionG) return;
    hud->m_MissionG->SetActive(false);
    hud->m_MissionG->anchoredPosition = {0, 0};
}

bool TopHud::IsMissionFxShown() {
    // Asks for the whole parent chain, so a card left on beneath a hidden parent does not count as
    // shown.
    return singleton && singleton->m_MissionG && singleton->m_MissionG->activeInHierarchy();
}

void TopHud::OnBuyCash() {
    PopupManager::ShowPopup<PopupCashShop>();
}

void TopHud::Reflect() {
    Platform::ClassBuilder<TopHud>("TopHud", "MetaGame.TopHud")
        .Base<Platform::Behaviour>()
        .Field("m_Obj", &TopHud::m_Obj)
        .Field("m_HintObj", &TopHud::m_HintObj)
        .Field("m_Cash", &TopHud::m_Cash)
        .Field("m_Hint", &TopHud::m_Hint)
        .Field("m_FxHint", &TopHud::m_FxHint)
        .Field("m_Fx", &TopHud::m_Fx)
        .Field("m_MissionTitle", &TopHud::m_MissionTitle)
        .Field("m_MissionDesc", &TopHud::m_MissionDesc)
        .Field("m_RewardLabel", &TopHud::m_RewardLabel)
        .Field("m_MissionMark", &TopHud::m_MissionMark)
        .Field("m_MissionG", &TopHud::m_MissionG)
        .Field("m_ConGetFxObjs", &TopHud::m_ConGetFxObjs)
        .Field("mFxEndPivot", &TopHud::mFxEndPivot)
        .Field("m_Complete", &TopHud::m_Complete)
        .Handler("OnBuyCash", &TopHud::OnBuyCash)
        .Handler("HideHud", &TopHud::HideHud);
}

} // namespace MetaGame
