#pragma once
// The meta game's screens as the in-game screen reaches them: the hint purchase dialog, the coin
// shop, the top HUD (its hint effect, and hiding it when a purchase ends) and the main screen
// (its title, which the level viewer hides). The main screen's controller assigns these when it
// wakes (Platform::Hook); the in-game screen never includes the meta game.

#include <functional>

#include "platform/Hook.h"

namespace InGame {

struct MetaGameHooks {
    // The dialog that sells hints for coins; buy runs when its OK is pressed.
    static Platform::Hook<void(std::function<void()> buy)> OfferHints;
    static Platform::Hook<void()> OpenCashShop;
    static Platform::Hook<void(int count)> ShowHintGetFx;
    static Platform::Hook<void()> HideTopHud;
    static Platform::Hook<void()> ShowTitle;
    static Platform::Hook<void()> HideTitle;

    static void Clear(); // every hook, as when the main screen goes
};

} // namespace InGame
