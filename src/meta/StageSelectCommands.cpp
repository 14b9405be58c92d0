/*
 * Lets a scenario script read a day's row in the open stage select and tap its buttons. Both
 * commands get their row from RowOf, which throws a ScriptError when the dialog is closed or the
 * day is not listed, and scrolls to the day if necessary. Reading reports the stored status beside
 * the icons that are really on, so a script can compare the two. Tapping sends touch events at the
 * button's place on the screen, with frames run between them.
 */
#include "meta/StageSelectCommands.h"

#include <string>

#include "app/PopupManager.h"
#include "meta/PopupStageSelect.h"
#include "meta/StageSelectCell.h"
#include "platform/Image.h"
#include "platform/Inspector.h"
#include "platform/Node.h"
#include "platform/ScriptCommands.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "player/LXUser.h"

namespace MetaGame {

namespace {
using Platform::ScriptError;
using Json = nlohmann::ordered_json;

// The row of day in the open stage select, scrolled into view when it is not bound.
StageSelectCell& RowOf(int day) {
    // A dialog that was opened before may still be found while hidden, hence the test of its node
    // as well as of the pointer.
    auto* popup = dynamic_cast<PopupStageSelect*>(PopupManager::GetPopup<PopupStageSelect>());
    if (!popup || !popup->node()->activeInHierarchy() || !popup->mScrollView)
        throw ScriptError("the stage select is not open");
    // Only the upper end is tested here, as the commands declare DAY with a minimum of 0. A list
    // of 5 rows accepts days 0 to 4.
    if (day >= popup->listCnt())
        throw ScriptError("the stage select lists days 0 to " +
                          std::to_string(popup->listCnt() - 1) + ", not " + std::to_string(day));
    Platform::Node* row = popup->mScrollView->RowForItem(day);
    // A row that exists but is switched off does not count as showing the day. After scrolling,
    // the row is looked up again, because the day may now be bound to a different node.
    if (!row || !row->activeSelf()) {
        popup->mScrollView->ScrollTo(day);
        row = popup->mScrollView->RowForItem(day);
    }
    auto* cell = row ? row->GetComponent<StageSelectCell>() : nullptr;
    if (!cell) throw ScriptError("the stage select has no row for day " + std::to_string(day));
    return *cell;
}

template <class T> bool On(const std::vector<T*>& icons, int s) {
    return size_t(s) < icons.size() && icons[size_t(s)] && icons[size_t(s)]->enabled();
}

// Status comes from the play map and the rest from the row's own icons and labels; a caption that
// is off is reported as null, not as its old text.
Json Describe(const StageSelectCell& cell) {
    Json stages = Json::array();
    for (int s = 0; s < StageSelectCell::kStages; ++s) {
        bool caption = On(cell.m_LabelStg, s);
        stages.push_back({
            {"status", int(LXUser::GetPlayMap(cell._idx, s))},
            {"face", On(cell.m_IcEnable, s)},
            {"caption", caption ? Json(cell.m_LabelStg[size_t(s)]->text()) : Json()},
            {"clear", On(cell.m_IcClear, s)},
            {"lock", On(cell.m_IcLock, s)},
            {"mission", On(cell.m_IcMission, s)},
        });
    }
    return {{"day", cell._idx},
            {"label", cell.m_Label ? Json(cell.m_Label->text()) : Json()},
            {"stages", std::move(stages)}};
}
} // namespace

void StageSelectCommands::Register() {
    // The rows the open list holds (0 while it is closed).
    Platform::Inspector::RegisterStatic(
        "PopupStageSelect.listCnt",
        [] {
            auto* popup =
                dynamic_cast<PopupStageSelect*>(PopupManager::GetPopup<PopupStageSelect>());
            bool open = popup && popup->node()->activeInHierarchy();
            return Json(open ? popup->listCnt() : 0);
        },
        "MetaGame.PopupStageSelect.listCnt");
    using Platform::ScriptCommands;
    using P = ScriptCommands::Param;
    ScriptCommands::AddPrint("stage-select", {"print stage-select DAY", {P::Whole("DAY", 0)}},
                             [](const auto& args) {
                                 return Json{{"stage-select", Describe(RowOf(args.Int(0)))}};
                             });
    ScriptCommands::AddCommand(
        "tap-stage",
        {"tap-stage DAY STAGE",
         {P::Whole("DAY", 0), P::Whole("STAGE", 0, StageSelectCell::kStages - 1)},
         {},
         ScriptCommands::kStart},
        [](const ScriptCommands::Args& args, Platform::ScriptHost& host) {
            int stage = args.Int(1);
            StageSelectCell& cell = RowOf(args.Int(0));
            Platform::Image* face =
                cell.m_IcEnable.size() > size_t(stage) ? cell.m_IcEnable[size_t(stage)] : nullptr;
            if (!face) throw ScriptError("the row has no button for stage " + args[1]);
            host.RunFrames(1); // the layout places a row that was just scrolled to
            // Read only after that frame, since the button's earlier position may be the one from
            // before the scroll.
            Platform::Vec2 at = face->node()->ScreenCenter();
            host.Touch(Platform::TouchPhase::Down, 0, at);
            // The frame between press and release makes them two separate inputs, and the one
            // after the release lets the tap take effect before the command ends.
            host.RunFrames(1);
            host.Touch(Platform::TouchPhase::Up, 0, at);
            host.RunFrames(1);
        });
}

} // namespace MetaGame
