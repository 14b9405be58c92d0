/*
 * Draws one day's row of stage buttons and acts on their taps. onUpdateItem stores the day index
 * and turns each stage's status in the play map into one SetIcons call, which sets the whole look
 * so that a recycled row carries nothing over. OnSelected reads the status again for the stored
 * day, then either has the owner dialog sell the stage or starts it. The face icon links the two
 * halves: a button drawn without it ignores taps.
 */
#include "meta/StageSelectCell.h"

#include "kestrel/ExtensionMethod.h"
#include "kestrel/TextFormat.h"
#include "meta/PopupStageSelect.h"
#include "platform/ClassRegistry.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "player/LXUser.h"

namespace MetaGame {

using KestrelUtil::TextFormat;

namespace {
// Null stands both for a slot beyond a short scene array and for an empty entry, so callers need a
// single test.
template <class T> T* At(const std::vector<T*>& icons, int s) {
    return s >= 0 && size_t(s) < icons.size() ? icons[size_t(s)] : nullptr;
}
template <class T> void Enable(const std::vector<T*>& icons, int s, bool on) {
    if (T* icon = At(icons, s)) icon->SetEnabled(on);
}
} // namespace

void StageSelectCell::SetIcons(int s, bool face, bool caption, bool clear, bool lock,
                               bool mission) {
    Enable(m_IcEnable, s, face);
    SetCaption(s, caption);
    Enable(m_IcClear, s, clear);
    Enable(m_IcLock, s, lock);
    Enable(m_IcMission, s, mission);
    // The future mark is the opposite of the face, just as the number below is the opposite of the
    // caption. On day index 4, slot 2, the caption or the number reads 5-3.
    Enable(m_IcFuture, s, !face);
    if (Platform::Text* number = At(m_LabelNum, s)) {
        number->SetEnabled(!caption);
        if (!caption) number->SetText(TextFormat::Format("{0}-{1}", {_idx + 1, s + 1}));
    }
}

void StageSelectCell::SetCaption(int s, bool on) {
    Platform::Text* caption = At(m_LabelStg, s);
    if (!caption) return;
    caption->SetEnabled(on);
    if (on) caption->SetText(TextFormat::Format("{0}-{1}", {_idx + 1, s + 1}));
}

void StageSelectCell::onUpdateItem(int index) {
    _idx = index;
    if (m_Label)
        m_Label->SetText(TextFormat::Format(
            KestrelUtil::ExtensionMethod::Locale("STAGE_SELECT_DAY"), {index + 1}));
    const bool today = index == LXUser::LastPlayDay();
    // Compared with 0-based slots below: after 2 plays, slots 0 to 2 are within reach and slots 3
    // and 4 are still to come.
    const int played = LXUser::TodayPlayCount();
    for (int s = 0; s < kStages; ++s) {
        Enable(m_IcClear, s, false);
        StageStatus status = LXUser::GetPlayMap(index, s);
        Platform::Log::Info(
            TextFormat::Format("day:{0} - stage:{1} - {2}", {index, s, int64_t(status)}));
        switch (status) {
        case StageStatus::locked:
            // On the current day a locked slot past the play count is still to come; any other
            // locked slot, and so each one of an earlier day, is up for sale.
            if (today && s > played)
                SetIcons(s, false, false, false, false, false);
            else
                SetIcons(s, true, false, false, true, false);
            break;
        case StageStatus::not_played:
            // Among open stages, slots 0 to 2 show the caption, while 3 and 4 show the plain
            // number.
            if (s > played)
                SetIcons(s, false, false, false, false, false);
            else
                SetIcons(s, true, s < 3, false, false, false);
            break;
        case StageStatus::played:
            SetIcons(s, true, true, true, false, false);
            break;
        case StageStatus::paid:
            SetIcons(s, true, true, false, false, false);
            break;
        case StageStatus::mission_succes:
            SetIcons(s, true, false, false, false, true);
            break;
        default:
            // A day the map does not hold (a short record): shown locked, so that a recycled
            // row never keeps the icons of the day it showed before. Its tap does nothing.
            Platform::Log::Error(
                TextFormat::Format("status : index {0}, i {1}, {2}", {index, s, int64_t(status)}));
            SetIcons(s, true, false, false, true, false);
            break;
        }
    }
}

void StageSelectCell::OnSelected(int idx) {
    Platform::Image* face = At(m_IcEnable, idx);
    // A stage still to come can have the status not_played, which would start it below; its
    // disabled face ends the tap here.
    if (!face || !face->enabled()) return;
    // Copied for the purchase callback, which runs later, when this row may already be bound to
    // another day.
    const int day = _idx;
    StageStatus status = LXUser::GetPlayMap(day, idx);
    switch (status) {
    case StageStatus::locked:
        if (mOwner)
            mOwner->BuyUnlockStage(
                [owner = mOwner, day, idx] {
                    // The map changes first because the redraw reads the status back from it. As
                    // paid, the stage starts on its next tap instead of being offered again.
                    LXUser::SetPlayMap(day, idx, StageStatus::paid);
                    owner->RedrawDay(day);
                },
                day, idx);
        break;
    case StageStatus::not_played:
    case StageStatus::paid:
        PopupStageSelect::PlayStage(day, idx, false);
        break;
    case StageStatus::played:
    case StageStatus::mission_succes:
        PopupStageSelect::PlayStage(day, idx, true);
        break;
    default:
        Platform::Log::Error(
            TextFormat::Format("status : {0}-{1} : {2}", {day, idx, int64_t(status)}));
        break;
    }
}

void StageSelectCell::Reflect() {
    Platform::ClassBuilder<StageSelectCell>("StageSelectCell", "MetaGame.StageSelectCell")
        .Base<Platform::Behaviour>()
        .Field("m_Label", &StageSelectCell::m_Label)
        .Field("m_LabelStg", &StageSelectCell::m_LabelStg)
        .Field("m_IcClear", &StageSelectCell::m_IcClear)
        .Field("m_IcLock", &StageSelectCell::m_IcLock)
        .Field("m_IcEnable", &StageSelectCell::m_IcEnable)
        .Field("m_IcMission", &StageSelectCell::m_IcMission)
        .Field("m_LabelNum", &StageSelectCell::m_LabelNum)
        .Field("m_IcFuture", &StageSelectCell::m_IcFuture)
        .Handler("OnSelected0", &StageSelectCell::OnSelected0)
        .Handler("OnSelected1", &StageSelectCell::OnSelected1)
        .Handler("OnSelected2", &StageSelectCell::OnSelected2)
        .Handler("OnSelected3", &StageSelectCell::OnSelected3)
        .Handler("OnSelected4", &StageSelectCell::OnSelected4);
}

} // namespace MetaGame
