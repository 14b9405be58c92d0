/*
 * Fills a scroll list with one row per day the player has reached, and turns taps on those rows
 * into purchases or stage starts. Awake hooks the list's row callback; OnEnable then updates the
 * play map, sets the row count and scrolls to the newest day, and the list calls back through
 * BindRow to fill its rows. Each bound cell gets a pointer to this dialog, through which it offers
 * a locked stage for sale.
 */
#include "meta/PopupStageSelect.h"

#include <algorithm>

#include "app/PopupManager.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupUnlockStage.h"
#include "meta/StageSelectCell.h"
#include "meta/UIController.h"
#include "platform/ClassRegistry.h"
#include "platform/Node.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "player/LXUser.h"
#include "player/UserData.h"

namespace MetaGame {

int32_t PopupStageSelect::defaultMsgRotation = 0;

int PopupStageSelect::listCnt() const {
    return mScrollView ? mScrollView->itemCount() : 0;
}

void PopupStageSelect::Awake() {
    if (mScrollView)
        mScrollView->onUpdateRow = [this](Platform::Node* row, int index) { BindRow(row, index); };
}

void PopupStageSelect::BindRow(Platform::Node* row, int index) {
    auto* cell = row->GetComponent<StageSelectCell>();
    // The owner is set on each bind and before the fill, so a cell has a dialog to turn to as soon
    // as it shows a day.
    if (!cell) return;
    cell->mOwner = this;
    cell->onUpdateItem(index);
}

// A last play day of 4 gives 5 rows, days 0 to 4; a value of -1 still gives one row.
void PopupStageSelect::OnEnable() {
    LXUser::UpdateMap();
    // Days 0 ... current; a record whose day ran past the calendar lists the calendar only.
    int count = std::clamp(LXUser::LastPlayDay() + 1, 1, UserData::MAX_STAGE);
    if (mScrollView) {
        mScrollView->SetItemCount(count);
        // The current day, where the player most likely wants to be, shows at the bottom.
        mScrollView->SetScrollOffset(float(count) * mScrollView->rowHeight);
    }
    DelayCall(
        [this] {
            if (mScrollView) mScrollView->Refresh();
        },
        0.1f);
    if (m_Title) m_Title->SetText(KestrelUtil::ExtensionMethod::Locale("MAIN_STAGE_SELECT"));
    if (m_CloseLabel) m_CloseLabel->SetText(KestrelUtil::ExtensionMethod::Locale("COMMON_CLOSE"));
    static constexpr const char* kLegendKeys[] = {
        "STAGE_SELECT_LEGEND_CLEAR", "STAGE_SELECT_LEGEND_MISSION", "STAGE_SELECT_LEGEND_LOCK",
        "STAGE_SELECT_LEGEND_SOON"};
    for (size_t i = 0; i < m_Legend.size() && i < std::size(kLegendKeys); ++i)
        if (m_Legend[i]) m_Legend[i]->SetText(KestrelUtil::ExtensionMethod::Locale(kLegendKeys[i]));
}

void PopupStageSelect::OnDisable() {
    LXUser::Save();
}

void PopupStageSelect::BuyUnlockStage(std::function<void()> callback, int lv, int stg) {
    // SetStage has to follow the showing: the dialog's OnEnable writes a ledger key without a
    // stage, and SetStage replaces it with one such as unlock:4/2#7. When no dialog comes up, the
    // callback is dropped and nothing is sold.
    if (auto* unlock = PopupManager::ShowPopup<PopupUnlockStage>()) {
        unlock->SetStage(lv, stg);
        unlock->event_ok = std::move(callback);
    }
}

void PopupStageSelect::RedrawDay(int day) {
    if (!mScrollView) return;
    // A day without a row needs no redraw, since binding a row to it later reads the play map
    // anyway.
    if (Platform::Node* row = mScrollView->RowForItem(day)) BindRow(row, day);
}

void PopupStageSelect::PlayStage(int day, int stg, bool replay) {
    PopupManager::HidePopup();
    if (replay)
        UIController::RePlayIngame(day, stg);
    else
        UIController::PlayIngame(day, stg);
}

void PopupStageSelect::Reflect() {
    Platform::ClassBuilder<PopupStageSelect>("PopupStageSelect", "MetaGame.PopupStageSelect")
        .Base<Popup>()
        .Field("mScrollView", &PopupStageSelect::mScrollView)
        .Field("m_CloseLabel", &PopupStageSelect::m_CloseLabel)
        .Field("m_Legend", &PopupStageSelect::m_Legend);
}

} // namespace MetaGame
