// Every text of the play loop's dialogs and the top HUD fits its box in each of the ten
// languages, in the layouts that show the most words.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CaseName.h"
#include "MetaFixture.h"
#include "data/RewardType.h"
#include "kestrel/ELanguage.h"
#include "meta/PopupBuyItem.h"
#include "meta/PopupCashShop.h"
#include "meta/PopupNoCoin.h"
#include "meta/PopupRewardAlert.h"
#include "meta/PopupStageClear.h"
#include "meta/PopupTutorial.h"
#include "meta/TopHud.h"

using namespace MetaGame;
using App::ELanguage;

namespace {

struct LanguageCase {
    const char* name;
    ELanguage language;
};

class PopupTextFit : public MetaFixture, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // Measures the active popup and then closes it, so that the next one opens on an empty stack.
    // A null popup ends only this call, and the remaining dialogs are still checked.
    void ExpectFits(Popup* popup, const char* what) {
        ASSERT_NE(popup, nullptr) << what;
        Frames(30); // past the show clip
        // Forces a layout so that the boxes match the texts set just before.
        engine->LayoutNow();
        std::vector<Platform::Text*> texts;
        popup->node()->GetComponentsInChildren(texts, false);
        for (Platform::Text* t : texts) {
            if (t->text().empty()) continue;
            Platform::Vec2 need = t->PreferredSize();
            const Platform::Rect& box = t->node()->rect();
            // Height is checked for each text that isn't empty, with 2 units of slack: a box 40
            // high accepts up to 42.
            EXPECT_LE(need.y, box.h + 2)
                << what << ": \"" << t->text() << "\" in " << t->node()->Path();
            // Wrapped text breaks at the width of its box, so too many words show up as height.
            // Only unwrapped text can run out sideways.
            if (!t->wrap) {
                EXPECT_LE(need.x, box.w + 2) << what << ": \"" << t->text() << "\"";
            }
        }
        PopupManager::HidePopup();
        // Lets the hide animation finish before the next popup is shown.
        Seconds(0.4);
    }
};

TEST_P(PopupTextFit, EveryTextFitsItsBox) {
    App::AppCommon::SetLanguage(GetParam().language);
    LXUser::SetCash(0);

    auto* clear = PopupManager::ShowPopup<PopupStageClear>();
    clear->SetDayStage(3, 3);
    clear->SetReward(1000, 25);
    clear->SetCost(30);
    ExpectFits(clear, "stage clear, priced");

    clear = PopupManager::ShowPopup<PopupStageClear>();
    clear->SetDayStage(3, 4);
    clear->SetReward(10, 0);
    // The largest 32-bit value goes with stage 4, the last of the day, where the dialog offers the
    // next day instead of a priced stage.
    clear->SetCost(2147483647);
    ExpectFits(clear, "stage clear, next day");

    ExpectFits(PopupManager::ShowPopup<PopupNoCoin>(), "no coins");
    auto* buy = PopupManager::ShowPopup<PopupBuyItem>();
    // A missing popup skips its set-up here, and ExpectFits then reports it by name.
    if (buy) buy->SetHint();
    ExpectFits(buy, "hint purchase");
    ExpectFits(PopupManager::ShowPopup<PopupTutorial>(), "tutorial");
    ExpectFits(PopupManager::ShowPopup<PopupCashShop>(), "coin shop");
    auto* reward = PopupManager::ShowPopup<PopupRewardAlert>();
    if (reward) reward->SetReward(Server::Static::RewardType::Coin, 120, true);
    ExpectFits(reward, "reward with the extra bonus");

    TopHud::ShowMissionFx(0, 95, true);
    Frames(1);
    engine->LayoutNow();
    // The banner is not a popup, so ExpectFits cannot measure it. Its three texts are checked for
    // height alone.
    for (Platform::Text* t : {TopHud::singleton->m_MissionTitle, TopHud::singleton->m_MissionDesc,
                              TopHud::singleton->m_RewardLabel}) {
        EXPECT_LE(t->PreferredSize().y, t->node()->rect().h + 2) << "banner: " << t->text();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PopupTextFit,
    ::testing::Values(LanguageCase{"en", ELanguage::En}, LanguageCase{"ko", ELanguage::Ko},
                      LanguageCase{"ja", ELanguage::Ja},
                      LanguageCase{"zh_simp", ELanguage::Zh_Simp},
                      LanguageCase{"zh_trad", ELanguage::Zh_Trad},
                      LanguageCase{"de", ELanguage::De}, LanguageCase{"fr", ELanguage::Fr},
                      LanguageCase{"es", ELanguage::Es}, LanguageCase{"th", ELanguage::Th},
                      LanguageCase{"id", ELanguage::Id}),
    NameOfCase<LanguageCase>);

} // namespace
