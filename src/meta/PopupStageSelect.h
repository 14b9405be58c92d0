#pragma once
// The stage select dialog: one recycled row per day reached, from which the player replays
// cleared stages, plays open ones and buys locked ones.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/Popup.h"

namespace Platform {
class ScrollList;
}

namespace MetaGame {

class PopupStageSelect : public Popup {
public:
    Platform::ScrollList* mScrollView = nullptr;
    Platform::Text* m_CloseLabel = nullptr; // caption of the close button
    // What the marks mean: cleared, mission done, unlock for coins, opens later.
    std::vector<Platform::Text*> m_Legend;
    static int32_t defaultMsgRotation;

    int listCnt() const; // the list's row count

    // Opens the unlock dialog; callback runs after a successful purchase. lv and stg are the
    // stage's day and slot, which the dialog does not need.
    void BuyUnlockStage(std::function<void()> callback, int lv, int stg);
    // Fills the row that shows day again, when one does (after an unlock).
    void RedrawDay(int day);
    // Closes the dialog and starts the stage: a first play that counts for today, or a replay.
    static void PlayStage(int day, int stg, bool replay);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();

private:
    void BindRow(Platform::Node* row, int index);
};

} // namespace MetaGame
