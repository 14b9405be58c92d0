/*
 * Defines the static hooks through which the in-game screen calls out, each constructed with its
 * own qualified name.
 */
#include "ingame/MetaGameHooks.h"

namespace InGame {

Platform::Hook<void(std::function<void()>)> MetaGameHooks::OfferHints{"MetaGameHooks.OfferHints"};
Platform::Hook<void()> MetaGameHooks::OpenCashShop{"MetaGameHooks.OpenCashShop"};
Platform::Hook<void(int)> MetaGameHooks::ShowHintGetFx{"MetaGameHooks.ShowHintGetFx"};
Platform::Hook<void()> MetaGameHooks::HideTopHud{"MetaGameHooks.HideTopHud"};
Platform::Hook<void()> MetaGameHooks::ShowTitle{"MetaGameHooks.ShowTitle"};
Platform::Hook<void()> MetaGameHooks::HideTitle{"MetaGameHooks.HideTitle"};

// The hooks are listed by hand, so a newly added one needs its own line here to be emptied with
// the rest.
void MetaGameHooks::Clear() {
    OfferHints.Clear();
    OpenCashShop.Clear();
    ShowHintGetFx.Clear();
    HideTopHud.Clear();
    ShowTitle.Clear();
    HideTitle.Clear();
}

} // namespace InGame
